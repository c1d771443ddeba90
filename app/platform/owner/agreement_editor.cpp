/*
 * Builds the owner's agreement page once and then keeps its widgets in step with the controller,
 * which holds the state. Typing, ticking and the buttons go to the controller, and its changed
 * signal comes back to redraw(), which decides what is shown, filled and enabled. The first
 * showing of the page starts the load. Since redraw() writes into the same widgets that report to
 * the controller, it writes texts only where they differ and silences the tick box while setting
 * it.
 */
#include "app/platform/owner/agreement_editor.h"

#include "app/platform/platform_bulletins.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

using namespace agreement_editor;

namespace {

struct Label {
    const char16_t *arabic;
    const char16_t *english;
};

// Index i ties a label to operatorKeys[i], to inputs_[i] and to the controller's input i, so a
// field added or moved here must be added or moved in the key list as well.
constexpr Label operatorLabels[fieldCount] = {
    { u"اسم المشغّل القانوني", u"Zeziv operator name" },
    { u"رقم السجل التجاري", u"Commercial registration" },
    { u"بلد التسجيل", u"Registration country" },
    { u"العنوان المسجل", u"Registered address" },
    { u"البريد الرسمي", u"Official email" },
};

} // namespace

AgreementEditor::AgreementEditor(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new AgreementEditorController(context, this))
{
    setObjectName(QStringLiteral("agreement-editor"));
    const bool arabic = context.isArabic();
    setWindowTitle(inlineText(arabic, u"اتفاقية الاستخدام", u"Usage agreement"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 0);
    layout->setSpacing(8);

    // The shell's bar above holds the title and the way back; the refresh heads the column.
    auto *top = new QHBoxLayout;
    refresh_ = platform_page::refreshButton(this, "agreement-refresh", arabic);
    top->addWidget(refresh_);
    top->addStretch(1);
    layout->addLayout(top);
    BusyBarOptions busy;
    busy.name = "agreement-loading";
    busy.thin = true;
    busy_ = busyBar(this, busy);
    layout->addWidget(busy_);
    message_ = errorLine(this, { .name = "agreement-message" });
    layout->addWidget(message_);

    ScrollingPart body = platform_page::body(this, "agreement-body");
    layout->addWidget(body.scroll, 1);

    // The record and the preview sit in two separate containers, because redraw() hides the
    // preview alone while the details have unsaved edits.
    recordPart_ = new QWidget(body.content);
    recordPart_->setObjectName(QStringLiteral("agreement-record"));
    auto *record = new QVBoxLayout(recordPart_);
    record->setContentsMargins(0, 0, 0, 0);
    record->setSpacing(8);
    PlainLabelOptions statusOptions;
    statusOptions.name = "agreement-status";
    statusOptions.role = TextRole::titleMedium;
    status_ = plainLabel(QString(), recordPart_, statusOptions);
    record->addWidget(status_);
    for (size_t i = 0; i < fieldCount; ++i) {
        const QString name = QString::fromLatin1(operatorKeys[i]);
        record->addWidget(plainLabel(
            inlineText(arabic, operatorLabels[i].arabic, operatorLabels[i].english), recordPart_, nullptr));
        auto *input = new QLineEdit(recordPart_);
        input->setObjectName(name);
        alignAtReadingStart(input);
        // textEdited fires for the user's typing and not for setText(), so when redraw() fills the
        // input from an answer, the draft does not count as edited.
        connect(input, &QLineEdit::textEdited, this,
            [this, i](const QString &text) { controller_->edit(i, text); });
        inputs_[i] = input;
        record->addWidget(input);
    }
    save_ = new QPushButton(inlineText(arabic, u"حفظ بيانات المشغّل وتحديث المعاينة",
                                u"Save operator details and refresh preview"),
        recordPart_);
    save_->setObjectName(QStringLiteral("agreement-save"));
    setButtonVariant(save_, "filled");
    record->addWidget(save_, 0, Qt::AlignLeading);
    body.column->addWidget(recordPart_);

    previewPart_ = new QWidget(body.content);
    previewPart_->setObjectName(QStringLiteral("agreement-preview-part"));
    auto *previewColumn = new QVBoxLayout(previewPart_);
    previewColumn->setContentsMargins(0, 8, 0, 0);
    previewColumn->setSpacing(8);
    preview_ = new QPlainTextEdit(previewPart_);
    preview_->setObjectName(QStringLiteral("agreement-preview"));
    preview_->setReadOnly(true);
    alignAtReadingStart(preview_);
    preview_->setMinimumHeight(260);
    previewColumn->addWidget(preview_);
    confirm_ = new QCheckBox(inlineText(arabic, u"راجعت النص وبيانات المشغّل وأعتمد نشر هذه النسخة",
                                 u"I reviewed the agreement and operator details and approve publication"),
        previewPart_);
    confirm_->setObjectName(QStringLiteral("agreement-confirm"));
    previewColumn->addWidget(confirm_);
    publish_ = new QPushButton(inlineText(arabic, u"نشر الاتفاقية", u"Publish agreement"), previewPart_);
    publish_->setObjectName(QStringLiteral("agreement-publish"));
    setButtonVariant(publish_, "filled");
    previewColumn->addWidget(publish_, 0, Qt::AlignLeading);
    body.column->addWidget(previewPart_);
    body.column->addStretch(1);

    // The three buttons need no checks of their own: update() returns at once while a request
    // runs, and refuses save and publish before a record is there.
    connect(refresh_, &QPushButton::clicked, this,
        [this] { controller_->run(controller_->update(AgreementEditorController::Mode::load)); });
    connect(save_, &QPushButton::clicked, this,
        [this] { controller_->run(controller_->update(AgreementEditorController::Mode::save)); });
    connect(publish_, &QPushButton::clicked, this,
        [this] { controller_->run(controller_->update(AgreementEditorController::Mode::publish)); });
    connect(confirm_, &QCheckBox::toggled, this, [this](bool ticked) { controller_->setConfirmed(ticked); });
    connect(controller_, &PageController::changed, this, &AgreementEditor::redraw);
    // No changed signal has come yet, so this first call puts the page in its starting state, with
    // both parts hidden until a record arrives.
    redraw();
}

// A page can be shown many times; start() acts on the first call only, so coming back to it does
// not reload over typed details.
void AgreementEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    controller_->start();
}

// Runs after every change in the controller, each keystroke included, so it must be cheap to
// repeat and must not disturb what the user is doing.
void AgreementEditor::redraw()
{
    const bool arabic = context_.isArabic();
    const bool loading = controller_->loading();
    refresh_->setEnabled(!loading);
    busy_->setVisible(loading);
    message_->setText(controller_->message());
    message_->setVisible(!controller_->message().isEmpty());
    const std::optional<Agreement> &record = controller_->record();
    recordPart_->setVisible(record.has_value());
    // The preview was made from the saved details. Once one of them is edited it no longer
    // matches, and it stays away until a save or a refresh brings a new record.
    previewPart_->setVisible(record.has_value() && !controller_->edited());
    for (size_t i = 0; i < fieldCount; ++i) {
        // setText() moves the cursor to the end and clears the undo history. While the user types,
        // the controller already holds the same text, so the input is left alone; only a text from
        // the server differs and is written.
        if (inputs_[i]->text() != controller_->inputs()[i]) {
            inputs_[i]->setText(controller_->inputs()[i]);
        }
        inputs_[i]->setEnabled(!loading);
    }
    save_->setEnabled(controller_->edited() && !loading);
    confirm_->setEnabled(!loading);
    {
        // The box follows the controller here, for example when an edit withdraws the
        // confirmation. Blocked signals keep that from being reported back as the user's own tick.
        const QSignalBlocker quiet(confirm_);
        confirm_->setChecked(controller_->confirmed());
    }
    publish_->setEnabled(controller_->canPublish());
    // The parts below are hidden without a record, and their texts come from it, so there is
    // nothing to fill.
    if (!record) {
        return;
    }
    // A published agreement whose version is missing carries a dash as its version, so it still
    // reads as published here and not as awaiting publication.
    status_->setText(record->publishedVersion
            ? inlineText(arabic, u"الإصدار المنشور", u"Published version") + QLatin1Char(' ')
                + platform_page::leftToRight(*record->publishedVersion, arabic)
            : inlineText(arabic, u"لم تُنشر الاتفاقية بعد", u"Awaiting publication"));
    const QString shown
        = (arabic ? record->arabicText : record->englishText) + QStringLiteral("\n\n") + record->privacyText;
    // Setting the text again would throw the reader back to the top. Ticking the box below also
    // leads here, so the text is replaced only when it has changed.
    if (preview_->toPlainText() != shown) {
        preview_->setPlainText(shown);
        bulletins::ownDirection(preview_, shown);
    }
}

} // namespace rarade

#include "moc_agreement_editor.cpp"
