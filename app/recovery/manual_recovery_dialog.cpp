/*
 * Shows the form for adding files by hand and the list of queued uploads, and reports how it was
 * closed. Input goes from the widgets to the controller's setters; the controller's signals come
 * back to refresh(), which updates texts and enabled states, to rebuildLists(), which makes the
 * rows anew, and to finish(), which closes the dialog. The pickers, the date choice and the
 * discard question are coroutines run by the controller, so their results are used only while the
 * dialog is there. manualRecovery() opens the dialog, waits for it and returns its outcome.
 */
#include "app/recovery/manual_recovery_dialog.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/fonts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/ask_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/office_box.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace rarade {

namespace {

constexpr int kContentWidth = 600;
constexpr double kIconSize = 18;

QString text(const Strings &strings, const char *key)
{
    return strings.call(QString::fromLatin1(key));
}

QIcon icon(const QWidget *widget, const char *glyph)
{
    return glyphIcon(filledIcon(glyph), kIconSize, Theme::of(widget).scheme.primary);
}

// A dropped file's name: the last part of its path, after the last slash or backslash.
QString droppedName(const QString &path)
{
    // QFileInfo splits at the platform's separators, which need not include the backslash:
    // "/tmp/a\b.pdf" may leave "a\b.pdf", and the second step makes it "b.pdf". Without a
    // backslash lastIndexOf() gives -1, so mid(0) keeps the whole name.
    const QString name = QFileInfo(path).fileName();
    return name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
}

// Empties a layout but keeps the layout itself for the next rows. takeAt() hands over the item, so
// it has to be deleted here; for a nested layout the item is that layout, which is why its content
// is cleared first.
void clear(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // The button that started this redraw may be among them.
            widget->hide();
            // Taken out of the parent at once, because deleteLater() waits for the event loop:
            // until then findChildren() in refresh() would still find the old rows.
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            clear(inner);
        }
        delete item;
    }
}

// Widgets added to a layout of a shown widget stay hidden until shown.
void showAll(QLayout *layout)
{
    // Only widgets placed directly in the layout need this; the children of a row appear with
    // their row.
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget *widget = layout->itemAt(i)->widget()) {
            widget->show();
        }
    }
}

} // namespace

// --- the drop area ---

ManualRecoveryDropArea::ManualRecoveryDropArea(ManualRecoveryController *controller, QWidget *parent)
    : QFrame(parent)
    , controller_(controller)
{
    setObjectName(QStringLiteral("dropArea"));
    setAcceptDrops(true);
    // The border's colour depends on dragging(), so each change repaints the area.
    connect(controller_, &ManualRecoveryController::changed, this, qOverload<>(&QWidget::update));
}

// Tests only that the drag carries URLs; whether they are local files is decided in dropEvent().
// An ignored enter event keeps the rest of the drag away from this area.
void ManualRecoveryDropArea::dragEnterEvent(QDragEnterEvent *event)
{
    if (controller_->busy() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    controller_->setDragging(true);
}

void ManualRecoveryDropArea::dragMoveEvent(QDragMoveEvent *event)
{
    // Work may have begun since the drag entered, so busy is asked again here and at the drop.
    if (controller_->busy()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void ManualRecoveryDropArea::dragLeaveEvent(QDragLeaveEvent *event)
{
    QFrame::dragLeaveEvent(event);
    controller_->setDragging(false);
}

void ManualRecoveryDropArea::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the highlight has to be ended here, also when
    // the drop is then refused.
    controller_->setDragging(false);
    if (controller_->busy()) {
        event->ignore();
        return;
    }
    std::vector<PickedFile> files;
    // URLs that are not local files are passed over without a message. Only the paths are
    // collected; take() has the bytes read on a worker, and true makes it go on after an
    // unreadable file.
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            const QString path = url.toLocalFile();
            files.push_back(PickedFile::onDisk(droppedName(path), path));
        }
    }
    event->acceptProposedAction();
    controller_->run(controller_->take(std::move(files), true), [](const ApiFailure &) {});
}

void ManualRecoveryDropArea::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const Theme &theme = Theme::of(this);
    OfficeBox box;
    box.border = Side { controller_->dragging() ? theme.scheme.primary : theme.scheme.outlineVariant, 1 };
    box.rim = false;
    QPainter painter(this);
    box.paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), layoutDirection());
}

// --- the dialog ---

ManualRecoveryDialog::ManualRecoveryDialog(
    const PageContext &context, ManualRecoveryOptions options, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , strings_(context.strings())
    // Made first, so that it goes first when the dialog goes: the dialog's own coroutines run on
    // its scope and end before the rest of the dialog is taken down.
    , controller_(new ManualRecoveryController(context, std::move(options), this))
{
    setObjectName(QStringLiteral("manualRecovery"));
    setWindowDirection(this, context);
    setWindowTitle(text(strings_, "manualFile"));
    setModal(true);
    picker_ = [strings = strings_](QWidget *over) { return pickManualFiles(over, strings); };
    const Theme &theme = Theme::of(this);

    auto *outer = new QVBoxLayout(this);
    const auto [scroll, content, form] = scrollingPart(
        this, { .name = "scroll", .sideways = false, .margins = std::nullopt, .spacing = 10 });
    content->setFixedWidth(kContentWidth);
    // At least 624 pixels, 24 more than the fixed content, so that a narrow window does not cut
    // the form off.
    scroll->setMinimumWidth(kContentWidth + 24);
    scroll->setMinimumHeight(520);
    outer->addWidget(scroll);

    auto *privacy = new UserText(text(strings_, "queuePrivacy"), std::nullopt, content);
    privacy->setObjectName(QStringLiteral("queuePrivacy"));
    privacy->setWordWrap(true);
    form->addWidget(privacy);

    // Made without a parent, since the drop area does not exist yet; adding it to that area's
    // layout gives it one.
    choose_ = new QPushButton(icon(this, "upload_file"), text(strings_, "chooseFiles"));
    choose_->setObjectName(QStringLiteral("chooseFiles"));
    setButtonVariant(choose_, "outlined");
    connect(choose_, &QPushButton::clicked, this,
        [this] { controller_->run(chooseNow(), [](const ApiFailure &) {}); });
    dropArea_ = new ManualRecoveryDropArea(controller_, content);
    auto *drop = new QVBoxLayout(dropArea_);
    drop->setContentsMargins(16, 16, 16, 16);
    drop->addWidget(choose_, 0, Qt::AlignHCenter);
    QLabel *dropText = plainLabel(text(strings_, "dropFiles"), dropArea_, "dropFiles");
    dropText->setAlignment(Qt::AlignCenter);
    drop->addWidget(dropText);
    form->addWidget(dropArea_);

    filesLayout_ = new QVBoxLayout;
    form->addLayout(filesLayout_);

    form->addWidget(plainLabel(text(strings_, "access_scope"), content, "scopeLabel"));
    scope_ = new QComboBox(content);
    scope_->setObjectName(QStringLiteral("accessScope"));
    // Needs an entry for each value allowedScopes() can return: at() throws for a missing one, and
    // the dialog could not be built. A new scope has to be added in both places.
    const std::map<QString, const char *> scopeLabels
        = { { QStringLiteral("case"), "caseVisibility" }, { QStringLiteral("finance"), "finance" },
              { QStringLiteral("hr"), "hr" }, { QStringLiteral("owner"), "ownerVisibility" } };
    for (const QString &value : controller_->allowedScopes()) {
        scope_->addItem(text(strings_, scopeLabels.at(value)), value);
    }
    // activated comes only from the user's choice, so refresh() can set the index without calling
    // back into the controller.
    connect(scope_, &QComboBox::activated, this,
        [this](int index) { controller_->setAccessScope(scope_->itemData(index).toString()); });
    form->addWidget(scope_);

    // Starts without a text; refresh() fills in the label, which changes with the linked case.
    caseButton_ = new QPushButton(icon(this, "balance"), QString(), content);
    caseButton_->setObjectName(QStringLiteral("caseButton"));
    setButtonVariant(caseButton_, "outlined");
    connect(caseButton_, &QPushButton::clicked, this,
        [this] { controller_->run(pickRecordNow(QStringLiteral("cases")), [](const ApiFailure &) {}); });
    form->addWidget(caseButton_);
    clientButton_ = new QPushButton(icon(this, "person"), QString(), content);
    clientButton_->setObjectName(QStringLiteral("clientButton"));
    setButtonVariant(clientButton_, "outlined");
    connect(clientButton_, &QPushButton::clicked, this,
        [this] { controller_->run(pickRecordNow(QStringLiteral("clients")), [](const ApiFailure &) {}); });
    form->addWidget(clientButton_);
    // Decided once, when the dialog is built; refresh() updates only the button's label and
    // whether it is enabled.
    clientButton_->setVisible(controller_->clientPickable());

    form->addWidget(plainLabel(text(strings_, "documentType"), content, "documentTypeLabel"));
    documentType_ = new QLineEdit(content);
    documentType_->setObjectName(QStringLiteral("documentType"));
    // The same limit as in setDocumentType(), so the field does not show more than the controller
    // keeps.
    documentType_->setMaxLength(manual_recovery::typeLength);
    connect(documentType_, &QLineEdit::textChanged, controller_, &ManualRecoveryController::setDocumentType);
    form->addWidget(documentType_);

    form->addWidget(plainLabel(text(strings_, "documentDate"), content, "documentDateLabel"));
    documentDate_ = new QLineEdit(content);
    documentDate_->setObjectName(QStringLiteral("documentDate"));
    documentDate_->setReadOnly(true);
    // Digits alone carry no direction: held to the start side of the dialog's language.
    documentDate_->setAlignment((strings_.direction() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
        | Qt::AlignAbsolute | Qt::AlignVCenter);
    // The field is read-only; eventFilter() turns a click, Space or Return into the date choice,
    // and the chosen date comes back through the controller and refresh().
    documentDate_->installEventFilter(this);
    form->addWidget(documentDate_);

    form->addWidget(plainLabel(text(strings_, "notes"), content, "notesLabel"));
    notes_ = new QPlainTextEdit(content);
    notes_->setObjectName(QStringLiteral("notes"));
    alignAtReadingStart(notes_);
    // Three lines of text and 16 pixels more: with a line spacing of 20 the field is 76 high.
    notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 3 + 16);
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
        const QString all = notes_->toPlainText();
        // QPlainTextEdit has no length limit of its own. When 4,100 characters are pasted,
        // setPlainText() cuts them to 4,000 and fires textChanged again; that inner call stores
        // the notes, so the outer one returns without doing so.
        if (all.size() > manual_recovery::notesLength) {
            notes_->setPlainText(all.left(manual_recovery::notesLength));
            notes_->moveCursor(QTextCursor::End);
            return;
        }
        controller_->setNotes(all);
    });
    form->addWidget(notes_);

    // A widget of its own, so that the whole queue part can be hidden at once and refresh() can
    // find its buttons.
    queueBox_ = new QWidget(content);
    queueBox_->setObjectName(QStringLiteral("queue"));
    queueLayout_ = new QVBoxLayout(queueBox_);
    queueLayout_->setContentsMargins(0, 0, 0, 0);
    form->addWidget(queueBox_);

    message_ = plainLabel(QString(), content, "message");
    tint(message_, theme.scheme.error);
    message_->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(theme.scheme.error.name()));
    form->addWidget(message_);
    form->addStretch();

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    close_ = new QPushButton(text(strings_, "close"), this);
    close_->setObjectName(QStringLiteral("close"));
    setButtonVariant(close_, "text");
    // True when an earlier resume emptied the queue, otherwise false. Escape and the window's
    // close button go through reject() and give no value at all.
    connect(close_, &QPushButton::clicked, this, [this] { finish(controller_->done()); });
    submit_ = new QPushButton(this);
    submit_->setObjectName(QStringLiteral("submit"));
    setButtonVariant(submit_, "filled");
    connect(submit_, &QPushButton::clicked, controller_, &ManualRecoveryController::save);
    actions->addWidget(close_);
    actions->addWidget(submit_);
    outer->addLayout(actions);

    // close_ is included, so the dialog stays open while work runs. submit_ is left out because it
    // also depends on whether files are chosen; refresh() sets it by itself.
    busyControls_
        = { choose_, scope_, caseButton_, clientButton_, documentType_, documentDate_, notes_, close_ };
    connect(controller_, &ManualRecoveryController::changed, this, &ManualRecoveryDialog::refresh);
    connect(controller_, &ManualRecoveryController::listsChanged, this, &ManualRecoveryDialog::rebuildLists);
    connect(controller_, &ManualRecoveryController::emptied, this, [this] { finish(true); });
    // The controller began loading in its own constructor, before these connections were made.
    // Both calls draw its state as it is now; later changes arrive through the signals.
    rebuildLists();
    refresh();
}

// QDialog calls this for Escape and for the window's close button; returning early keeps the
// dialog open while busy. The outcome is emptied first, because QDialog::reject() emits finished,
// where manualRecovery() reads it.
void ManualRecoveryDialog::reject()
{
    if (controller_->busy()) {
        return;
    }
    outcome_.reset();
    QDialog::reject();
}

// outcome_ must be set before done(), which emits finished; set later, manualRecovery() would copy
// the old value.
void ManualRecoveryDialog::finish(bool result)
{
    outcome_ = result;
    QDialog::done(result ? QDialog::Accepted : QDialog::Rejected);
}

bool ManualRecoveryDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The enabled test keeps the date choice closed while the controller is busy.
    if (watched == documentDate_ && documentDate_->isEnabled()) {
        const bool tapped = event->type() == QEvent::MouseButtonRelease;
        // The event type is tested first, as the cast to QKeyEvent is valid only for key events.
        const bool keyed = event->type() == QEvent::KeyPress
            && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
                || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return);
        if (tapped || keyed) {
            controller_->run(pickDateNow(), [](const ApiFailure &) {});
            // The event ends here: a Return passed on could reach the dialog and press its default
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Can be called at any time and as often as needed: it only copies the controller's state into the
// widgets. Rows are found by name or type, since rebuildLists() replaces them and no pointers to
// them are kept.
void ManualRecoveryDialog::refresh()
{
    const bool busy = controller_->busy();
    for (QWidget *control : busyControls_) {
        control->setEnabled(!busy);
    }
    // Has to follow the loop, which would otherwise enable the button again for a fixed case.
    caseButton_->setEnabled(!busy && !controller_->caseFixed());
    caseButton_->setText(controller_->caseLabel());
    clientButton_->setText(controller_->clientLabel());
    // findData() gives -1 for a scope the user is not offered; the box is then empty, and valid()
    // refuses the save until one is chosen.
    const int scope = scope_->findData(controller_->accessScope());
    if (scope_->currentIndex() != scope) {
        scope_->setCurrentIndex(scope);
    }
    if (documentDate_->text() != controller_->documentDate()) {
        documentDate_->setText(controller_->documentDate());
    }
    for (QWidget *child : findChildren<QWidget *>(QStringLiteral("fileTitle"))) {
        child->setEnabled(!busy);
    }
    for (QWidget *child : queueBox_->findChildren<QWidget *>()) {
        // Covers both the remove buttons and the resume button; the labels of the rows keep their
        // look.
        if (qobject_cast<QAbstractButton *>(child)) {
            child->setEnabled(!busy);
        }
    }
    submit_->setText(text(strings_, busy ? "loading" : "manualSubmit"));
    // Only an empty selection disables the button. A missing link, title or valid date is found by
    // valid() on pressing and answered with a message.
    submit_->setEnabled(!busy && !controller_->files().empty());
    message_->setVisible(controller_->message().has_value());
    message_->setText(controller_->message().value_or(QString()));
    dropArea_->update();
}

// Makes all rows anew from the controller. Edited titles survive, because each edit has already
// been stored through setTitle().
void ManualRecoveryDialog::rebuildLists()
{
    clear(filesLayout_);
    const auto &files = controller_->files();
    for (size_t i = 0; i < files.size(); ++i) {
        auto *row = new QWidget(filesLayout_->parentWidget());
        auto *layout = new QVBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(plainLabel(text(strings_, "documentTitle"), row, "fileTitleLabel"));
        auto *title = new QLineEdit(files[i].title, row);
        title->setObjectName(QStringLiteral("fileTitle"));
        title->setMaxLength(manual_recovery::titleLength);
        // The index stays right because the controller emits listsChanged() whenever it changes
        // the selection, and the rows are then made anew. textEdited fires for the user's typing
        // only.
        connect(title, &QLineEdit::textEdited, controller_,
            [this, index = int(i)](const QString &value) { controller_->setTitle(index, value); });
        layout->addWidget(title);
        QLabel *name = plainLabel(files[i].name, row, "fileName");
        QFont small = name->font();
        small = scaledFont(small, 0.85);
        name->setFont(small);
        layout->addWidget(name);
        filesLayout_->addWidget(row);
    }

    showAll(filesLayout_);

    clear(queueLayout_);
    const auto items = controller_->queuedRows();
    queueBox_->setVisible(!items.empty());
    // Leaves without refresh(): the constructor calls it next, and the controller emits changed()
    // after each listsChanged().
    if (items.empty()) {
        return;
    }
    auto *divider = new QFrame(queueBox_);
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("divider"));
    queueLayout_->addWidget(divider);
    QLabel *heading = plainLabel(text(strings_, "recoveryQueue") + QStringLiteral(" (")
            + QString::number(items.size()) + QLatin1Char(')'),
        queueBox_, "queueHeading");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    queueLayout_->addWidget(heading);
    for (const ManualRecoveryController::QueuedRow &item : items) {
        auto *row = new QWidget(queueBox_);
        row->setObjectName(QStringLiteral("queueRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        // Full-width labels: a wrapped label held to one edge would be clipped to its first line.
        texts->addWidget(plainLabel(item.title, row, "queueTitle"));
        QLabel *state = plainLabel(item.state, row, "queueState");
        state->setForegroundRole(QPalette::PlaceholderText);
        texts->addWidget(state);
        // The stretch gives the texts all the width the remove button leaves.
        line->addLayout(texts, 1);
        auto *remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("discard"));
        remove->setIcon(icon(this, "delete_outline"));
        remove->setToolTip(text(strings_, "discardQueued"));
        // The operation is copied into the handler, as items ends with this method.
        connect(remove, &QToolButton::clicked, this, [this, operation = item.operation] {
            controller_->run(confirmDiscardNow(operation), [](const ApiFailure &) {});
        });
        line->addWidget(remove);
        queueLayout_->addWidget(row);
    }
    auto *resume = new QPushButton(icon(this, "refresh"), text(strings_, "resumeUploads"), queueBox_);
    resume->setObjectName(QStringLiteral("resumeUploads"));
    setButtonVariant(resume, "outlined");
    connect(resume, &QPushButton::clicked, controller_, &ManualRecoveryController::resume);
    queueLayout_->addWidget(resume, 0, Qt::AlignLeading);
    showAll(queueLayout_);
    // New buttons start enabled; this puts them into the present busy state.
    refresh();
}

Task<> ManualRecoveryDialog::chooseNow()
{
    auto picked = co_await controller_->untilClosed(picker_(this));
    // An empty list means the user cancelled, and the selection and message stay as they are.
    if (picked.empty()) {
        co_return;
    }
    // With false, the first file that cannot be read ends the loop; those added before it stay.
    co_await controller_->take(std::move(picked), false);
}

// Used with "cases" and "clients"; a value other than "cases" is linked as a client. The string is
// taken by value, because the caller's temporary is gone while the picker is open.
Task<> ManualRecoveryDialog::pickRecordNow(QString source)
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

Task<> ManualRecoveryDialog::pickDateNow()
{
    // An empty or unreadable date makes the choice open at today.
    const QDate shown = QDate::fromString(documentDate_->text(), QStringLiteral("yyyy-MM-dd"));
    const auto chosen = co_await controller_->untilClosed(forms::chooseDate(
        this, text(strings_, "documentDate"), shown.isValid() ? shown : controller_->today()));
    if (chosen) {
        controller_->setDocumentDate(chosen->toString(QStringLiteral("yyyy-MM-dd")));
    }
}

// Asks before anything is removed. The operation is held by value, since the rows can be made anew
// while the question is open.
Task<> ManualRecoveryDialog::confirmDiscardNow(QString operation)
{
    Question question {
        .name = "discardConfirm",
        .title = text(strings_, "discardQueued"),
        .text = text(strings_, "discardQueuedHint"),
        .confirm = text(strings_, "confirm"),
        .cancel = text(strings_, "cancel"),
        .textName = "discardQueuedHint",
    };
    const bool discard = co_await controller_->untilClosed(askQuestion(this, context_, std::move(question)));
    if (discard) {
        controller_->discard(operation);
    }
}

// Passes on the picker's task without being a coroutine itself. The filter only narrows what is
// shown; add() still checks the name and size of each file.
Task<std::vector<PickedFile>> pickManualFiles(QWidget *parent, Strings strings)
{
    return pickFilesOnDisk(
        parent, strings.call(QStringLiteral("chooseFiles")), manual_recovery::pickerFilter(), true);
}

// Gives true when the queue was emptied, false when the Close button was used before that, and no
// value when the dialog was dismissed by Escape or the window's close button.
Task<std::optional<bool>> manualRecovery(QWidget *parent, PageContext context, ManualRecoveryOptions options)
{
    auto *dialog = new ManualRecoveryDialog(context, std::move(options), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Taken while the dialog closes: it is gone by the time the wait ends.
    auto outcome = std::make_shared<std::optional<bool>>();
    // Connected before open(), so no closing is missed. The shared value outlives the dialog,
    // which deletes itself on closing.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, outcome] { *outcome = dialog->outcome(); });
    dialog->open();
    co_await awaitDialog(dialog);
    co_return std::optional<bool>(*outcome);
}

} // namespace rarade

#include "moc_manual_recovery_dialog.cpp"
