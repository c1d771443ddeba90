/*
 * Shows the upload form as a modal dialog and leaves the work to a DocumentUploadController. A
 * click starts a coroutine through start(), edits go to the controller's setters, and the
 * controller's changed signal calls refresh(), which rewrites the widgets from the controller's
 * state. The constructor leaves out widgets the mode has no use for; their pointers stay null and
 * refresh() has to test for that. Cancel, Escape and the stored signal all end in finish(), which
 * keeps the first outcome, and openUploadDialog() hands that outcome to the caller awaiting it.
 */
#include "app/documents/upload/document_upload_dialog.h"

#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/theme.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace rarade {

namespace {

constexpr int kContentWidth = 460;
// Shared by the type field and the dialog that adds a type, so a name accepted in one also fits
// the other.
constexpr int kTypeLength = 80;

QIcon icon(const QWidget *widget, const char *glyph)
{
    return glyphIcon(filledIcon(glyph), 18, Theme::of(widget).scheme.primary);
}

// The name becomes the object name. It is read as Latin-1, so it should stay plain ASCII.
QPushButton *outlined(const QIcon &glyph, const QString &label, QWidget *parent, const char *name)
{
    auto *button = new QPushButton(glyph, label, parent);
    button->setObjectName(QString::fromLatin1(name));
    setButtonVariant(button, "outlined");
    return button;
}

} // namespace

DocumentUploadDialog::DocumentUploadDialog(
    const PageContext &context, DocumentUploadOptions options, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    // Made first, so that its coroutines end before the rest of the dialog is taken down.
    , controller_(new DocumentUploadController(context, std::move(options), this))
{
    const Strings &strings = context.strings();
    const bool arabic = context.isArabic();
    // Holds strings by reference and is used only inside this constructor; a slot that runs later
    // must not capture it.
    auto catalog = [&strings](const char *key) { return strings.call(QString::fromLatin1(key)); };
    setObjectName(QStringLiteral("uploadDialog"));
    setWindowDirection(this, context);
    setWindowTitle(catalog(controller_->scanMode() ? "scan" : "upload"));
    setModal(true);

    auto *form = new QVBoxLayout(this);
    form->setSpacing(10);
    setMinimumWidth(kContentWidth);

    // file_ exists in both modes but does different work: it captures in scan mode and opens the
    // file choice otherwise. progress_ is made in scan mode alone and stays null elsewhere.
    if (controller_->scanMode()) {
        form->addWidget(plainLabel(catalog("scanHint"), this, "scanHint"));
        file_ = outlined(icon(this, "camera_alt"), catalog("scan"), this, "scan");
        connect(file_, &QPushButton::clicked, this, [this] { start(controller_->capture()); });
        progress_ = new QProgressBar(this);
        progress_->setObjectName(QStringLiteral("scanProgress"));
        progress_->setTextVisible(false);
        progress_->setMaximumHeight(6);
    } else {
        file_ = outlined(icon(this, "upload_file"), catalog("chooseFile"), this, "chooseFile");
        connect(file_, &QPushButton::clicked, this, [this] { start(controller_->choose()); });
    }
    // Given an alignment, the button keeps its own width at the reading start; without one the
    // column would stretch it across the dialog.
    form->addWidget(file_, 0, Qt::AlignLeading);
    if (progress_) {
        form->addWidget(progress_);
    }
    // Only a new document outside scan mode can come from the phone. The button is made here, but
    // whether it shows is settled by phoneShown() at each refresh.
    if (!controller_->newVersion() && !controller_->scanMode()) {
        phone_ = outlined(icon(this, "phone"), inlineText(arabic, u"الرفع من الهاتف", u"Upload from phone"),
            this, "upload-from-phone");
        connect(phone_, &QPushButton::clicked, this, [this] { start(controller_->uploadFromPhone()); });
        form->addWidget(phone_, 0, Qt::AlignLeading);
    }
    fileLine_ = plainLabel(QString(), this, { .name = "fileLine", .readingStart = false });
    // A name and a size read left to right in either language, held to the dialog's reading start.
    fileLine_->setLayoutDirection(Qt::LeftToRight);
    // isRightToLeft() asks the dialog, not the label, whose own direction was just fixed to left
    // to right. AlignAbsolute keeps Qt from mirroring the side chosen here.
    fileLine_->setAlignment(
        (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    // QLabel would otherwise guess the format, and a file named <b>plan</b>.pdf would lose its
    // tags and turn bold.
    fileLine_->setTextFormat(Qt::PlainText);
    form->addWidget(fileLine_);

    // Expiry, type and scope belong to a new document. For a new version all the pointers set in
    // this block stay null together, which is why refresh() tests type_ alone before it touches
    // types_, typesMessage_ and scope_.
    if (!controller_->newVersion()) {
        form->addWidget(plainLabel(inlineText(arabic, u"تاريخ انتهاء المستند — اختياري YYYY-MM-DD",
                                       u"Document expiry — optional YYYY-MM-DD"),
            this, "expiryLabel"));
        expiry_ = new QLineEdit(this);
        expiry_->setObjectName(QStringLiteral("expiry"));
        // The hints only suggest a keyboard to the input method and check nothing; the text
        // reaches the controller as typed.
        expiry_->setInputMethodHints(Qt::ImhDate | Qt::ImhTime);
        connect(expiry_, &QLineEdit::textChanged, controller_, &DocumentUploadController::setExpiryText);
        form->addWidget(expiry_);

        form->addWidget(plainLabel(inlineText(arabic, u"نوع المستند", u"Document type"), this, "typeLabel"));
        auto *typeRow = new QHBoxLayout;
        // The starting text goes in before textChanged is connected, so it is not sent straight
        // back to the controller.
        type_ = new QLineEdit(controller_->typeText(), this);
        type_->setObjectName(QStringLiteral("documentType"));
        type_->setMaxLength(kTypeLength);
        type_->setPlaceholderText(inlineText(
            arabic, u"اختر نوعًا محفوظًا أو اكتب نوعًا جديدًا", u"Choose a saved type or enter a new type"));
        connect(type_, &QLineEdit::textChanged, controller_, &DocumentUploadController::setTypeText);
        typeRow->addWidget(type_, 1);
        types_ = new QToolButton(this);
        types_->setObjectName(QStringLiteral("typesMenu"));
        types_->setIcon(icon(this, "expand_more"));
        types_->setPopupMode(QToolButton::InstantPopup);
        // The menu starts empty; refresh() fills it from the controller's list of types.
        types_->setMenu(new QMenu(types_));
        typeRow->addWidget(types_);
        form->addLayout(typeRow);
        addType_ = outlined(icon(this, "library_add"),
            inlineText(arabic, u"إضافة نوع لقائمة المكتب", u"Add type to office list"), this, "addType");
        connect(addType_, &QPushButton::clicked, this, [this] { start(addTypeNow()); });
        form->addWidget(addType_, 0, Qt::AlignLeading);
        typesMessage_ = plainLabel(QString(), this, "typesMessage");
        form->addWidget(typesMessage_);

        form->addWidget(plainLabel(catalog("access_scope"), this, "scopeLabel"));
        scope_ = new QComboBox(this);
        scope_->setObjectName(QStringLiteral("accessScope"));
        // The keys are the scope values the controller uses, the values are catalog keys for their
        // labels. Each scope that allowedScopes() can return needs an entry, since at() throws
        // std::out_of_range for a missing one.
        const std::map<QString, const char *> scopeLabels
            = { { QStringLiteral("case"), "caseVisibility" }, { QStringLiteral("finance"), "finance" },
                  { QStringLiteral("hr"), "hr" }, { QStringLiteral("owner"), "ownerVisibility" } };
        for (const QString &value : controller_->allowedScopes()) {
            // The raw value travels as item data: the activated slot sends it to the controller
            // and refresh() finds the item by it, so neither depends on the translated label.
            scope_->addItem(catalog(scopeLabels.at(value)), value);
        }
        // activated fires for the user's choice only. When refresh() sets the index from code,
        // nothing is sent back to the controller.
        connect(scope_, &QComboBox::activated, this,
            [this](int index) { controller_->setAccessScope(scope_->itemData(index).toString()); });
        form->addWidget(scope_);
    }
    // Asked once, while the dialog is built. Both buttons are made together, so refresh() tests
    // only caseButton_; their texts are empty until it runs.
    if (controller_->pickersShown()) {
        caseButton_ = outlined(icon(this, "balance"), QString(), this, "pickCase");
        connect(caseButton_, &QPushButton::clicked, this,
            [this] { start(pickRecordNow(QStringLiteral("cases"))); });
        form->addWidget(caseButton_);
        clientButton_ = outlined(icon(this, "person"), QString(), this, "pickClient");
        connect(clientButton_, &QPushButton::clicked, this,
            [this] { start(pickRecordNow(QStringLiteral("clients"))); });
        form->addWidget(clientButton_);
    }

    error_ = plainLabel(QString(), this, "error");
    const QColor errorColour = Theme::of(this).scheme.error;
    error_->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(errorColour.name()));
    form->addWidget(error_);
    manual_ = outlined(icon(this, "restore"), catalog("manualFile"), this, "manualFile");
    connect(manual_, &QPushButton::clicked, this, [this] { start(controller_->addManually()); });
    form->addWidget(manual_, 0, Qt::AlignLeading);
    form->addStretch();

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    cancel_ = new QPushButton(catalog("cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    setButtonVariant(cancel_, "text");
    // Goes straight to finish() without the busy test in reject(); refresh() disables the button
    // while the controller is busy.
    connect(cancel_, &QPushButton::clicked, this, [this] { finish(false); });
    upload_ = new QPushButton(this);
    upload_->setObjectName(QStringLiteral("upload"));
    setButtonVariant(upload_, "filled");
    connect(upload_, &QPushButton::clicked, this, [this] { start(controller_->upload()); });
    actions->addWidget(cancel_);
    actions->addWidget(upload_);
    form->addLayout(actions);

    // The list type is written out because the pointers have different classes and no common type
    // could be deduced. Widgets this mode left out are null and are dropped here, so refresh() can
    // walk busyControls_ without testing. types_ and upload_ are missing on purpose of their extra
    // state: refresh() sets them separately.
    for (QWidget *control : std::initializer_list<QWidget *> { file_, phone_, expiry_, type_, addType_,
             scope_, caseButton_, clientButton_, manual_, cancel_ }) {
        if (control) {
            busyControls_.push_back(control);
        }
    }
    // Connected before loadTypes() starts, so that a change it reports reaches refresh().
    connect(controller_, &DocumentUploadController::changed, this, &DocumentUploadDialog::refresh);
    connect(controller_, &DocumentUploadController::stored, this, [this] { finish(true); });
    if (!controller_->newVersion()) {
        start(controller_->loadTypes());
    }
    // The first fill: it gives the upload and picker buttons their texts and hides the lines that
    // have nothing to show yet.
    refresh();
}

// Runs a button's coroutine under the controller. The failure handler is empty, so an ApiFailure
// that reaches it shows nothing from here; the error line shows what the controller keeps in
// error().
void DocumentUploadDialog::start(Task<> task)
{
    controller_->run(std::move(task), [](const ApiFailure &) {});
}

// In scan mode the first showing starts a capture without a click. Show events can come again, for
// example after the window was minimised, and shown_ keeps those from starting another capture. It
// is set before start(), so it already holds while the capture begins.
void DocumentUploadDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!shown_ && controller_->scanMode()) {
        shown_ = true;
        start(controller_->capture());
    }
    shown_ = true;
}

// QDialog sends both Escape and the window's close button here. Returning without closing leaves
// the dialog open until the controller is no longer busy.
void DocumentUploadDialog::reject()
{
    if (controller_->busy()) {
        return;
    }
    finish(false);
}

// The first result wins: a later call, such as a stored signal after Cancel, changes nothing.
// outcome_ has to be set before done(), because done() emits finished and openUploadDialog() reads
// the outcome in that slot.
void DocumentUploadDialog::finish(bool result)
{
    if (outcome_) {
        return;
    }
    outcome_ = result;
    QDialog::done(result ? QDialog::Accepted : QDialog::Rejected);
}

// Rewrites the widgets from the controller; runs once at the end of the constructor and then on
// each changed signal. It must stay harmless to repeat, so setters that would disturb the user or
// echo a signal are guarded by a comparison.
void DocumentUploadDialog::refresh()
{
    const Strings &strings = context_.strings();
    const bool busy = controller_->busy();
    for (QWidget *control : busyControls_) {
        control->setEnabled(!busy);
    }
    if (phone_) {
        phone_->setVisible(controller_->phoneShown());
    }
    if (progress_) {
        const auto [done, total] = controller_->scanProgress();
        progress_->setVisible(busy && total > 0);
        // A range of 0 to 0 would turn the bar into Qt's endless busy animation, so the top is at
        // least 1. With done 2 and total 5 the range is 0 to 5 and the bar stands at 40 percent.
        progress_->setRange(0, std::max(total, 1));
        progress_->setValue(done);
    }
    const auto &bytes = controller_->bytes();
    fileLine_->setVisible(bytes.has_value());
    fileLine_->setText(bytes
            ? document_upload::fileLine(controller_->fileName().value_or(QString()), bytes->size())
            : QString());
    if (type_) {
        // This often runs because the user has just typed. Setting equal text again would still
        // move the cursor to the end, so an edit in the middle of the word would jump.
        if (type_->text() != controller_->typeText()) {
            type_->setText(controller_->typeText());
        }
        QMenu *menu = types_->menu();
        menu->clear();
        for (const QString &name : controller_->documentTypes()) {
            // name is captured by value, since the action is triggered long after the loop
            // variable is gone.
            menu->addAction(name, this, [this, name] { controller_->setTypeText(name); });
        }
        // Needs more than the busy test: with no types the button would open an empty menu.
        types_->setEnabled(!busy && !controller_->documentTypes().isEmpty());
        typesMessage_->setVisible(controller_->typesMessage().has_value());
        typesMessage_->setText(controller_->typesMessage().value_or(QString()));
        const int scope = scope_->findData(controller_->accessScope());
        // findData() gives -1 for a scope that is not in the list; the box then keeps its current
        // choice.
        if (scope >= 0 && scope_->currentIndex() != scope) {
            scope_->setCurrentIndex(scope);
        }
    }
    if (caseButton_) {
        caseButton_->setText(controller_->caseTitle().isEmpty() ? strings.call(QStringLiteral("pickCase"))
                                                                : controller_->caseTitle());
        clientButton_->setText(controller_->clientTitle().isEmpty()
                ? strings.call(QStringLiteral("pickClient"))
                : controller_->clientTitle());
    }
    error_->setVisible(controller_->error().has_value());
    error_->setText(controller_->error().value_or(QString()));
    manual_->setVisible(controller_->manualShown());
    upload_->setText(strings.call(QLatin1String(busy ? "loading" : "upload")));
    upload_->setEnabled(!busy);
}

// source is taken by value because the coroutine reads it again after the wait. Closing the picker
// without a record links nothing. Whatever is not "cases" is linked as a client, so a third source
// needs its own branch.
Task<> DocumentUploadDialog::pickRecordNow(QString source)
{
    auto record = co_await controller_->untilClosed(forms::pickRecord(this, context_, source));
    if (!record) {
        co_return;
    }
    if (source == u"cases") {
        controller_->linkCase(*record);
    } else {
        controller_->linkClient(*record);
    }
}

// Asks for a type name in a small dialog, starting from the text in the type field, then passes it
// to the controller. open() returns at once, and the coroutine waits for the dialog to close.
Task<> DocumentUploadDialog::addTypeNow()
{
    const bool arabic = context_.isArabic();
    auto *ask = new QDialog(this);
    ask->setObjectName(QStringLiteral("addTypeDialog"));
    ask->setWindowTitle(inlineText(arabic, u"إضافة نوع مستند", u"Add document type"));
    setWindowDirection(ask, context_);
    auto *layout = new QVBoxLayout(ask);
    layout->addWidget(plainLabel(inlineText(arabic, u"اسم النوع", u"Type name"), ask, "typeNameLabel"));
    auto *name = new QLineEdit(controller_->typeText(), ask);
    name->setObjectName(QStringLiteral("typeName"));
    name->setMaxLength(kTypeLength);
    layout->addWidget(name);
    auto *buttons = new QDialogButtonBox(ask);
    QPushButton *cancel
        = buttons->addButton(context_.strings().call(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    QPushButton *save
        = buttons->addButton(context_.strings().call(QStringLiteral("save")), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("save"));
    connect(buttons, &QDialogButtonBox::accepted, ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, ask, &QDialog::reject);
    layout->addWidget(buttons);
    // Taken while the small dialog closes: it is gone by the time the wait ends.
    auto typed = std::make_shared<QString>();
    // typed is shared between this slot and the coroutine, so the text outlives the line edit it
    // came from.
    connect(ask, &QDialog::accepted, ask, [ask, name, typed] { *typed = name->text().trimmed(); });
    ask->setAttribute(Qt::WA_DeleteOnClose);
    ask->open();
    co_await controller_->untilClosed(awaitDialog(ask));
    // Runs after Cancel too, then with the empty string typed began with. A name made only of
    // spaces also arrives empty, because it was trimmed.
    co_await controller_->addType(*typed);
}

// Context and options are taken by value, so the coroutine has its own copies however long the
// dialog stays open.
Task<std::optional<bool>> openUploadDialog(
    QWidget *parent, PageContext context, DocumentUploadOptions options)
{
    auto *dialog = new DocumentUploadDialog(context, std::move(options), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto outcome = std::make_shared<std::optional<bool>>();
    // The dialog deletes itself on close, so its outcome is copied out while finished is emitted.
    // If the dialog is destroyed without finishing, this slot does not run and the result stays
    // none.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, outcome] { *outcome = dialog->outcome(); });
    dialog->open();
    co_await awaitDialog(dialog);
    co_return std::optional<bool>(*outcome);
}

} // namespace rarade

#include "moc_document_upload_dialog.cpp"
