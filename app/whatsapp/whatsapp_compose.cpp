/*
 * Runs the dialog that composes one message for one client, previews it on the server and then
 * confirms it. Choosing a client, case or template starts a new request id and drops the preview;
 * editing a value or the consent drops only the preview. One primary button serves both steps:
 * without a preview it asks for one, with an unblocked preview it confirms using that preview's
 * hash. Handlers change the fields first and call showState last, which brings the widgets in
 * line. After each wait the code checks that the dialog is still there before touching it.
 */
#include "app/whatsapp/whatsapp_compose.h"

#include "app/clients/sharing/whatsapp_consent.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/kit/scrolling_dialog.h"
#include "app/whatsapp/sending_workflow.h"
#include "app/whatsapp/whatsapp_owner_settings.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

const QString previewPath = QStringLiteral("/channels/whatsapp/assistant/workflow/compose/preview");
const QString confirmPath = QStringLiteral("/channels/whatsapp/assistant/workflow/compose");

// Falls back to Arabic when no client is chosen or the client has no preferred language, so a
// template lookup has a language to match.
QString languageOf(const std::optional<Json> &client)
{
    const QString language = client ? json::textOr(*client, "preferred_language") : QString();
    return language.isEmpty() ? QStringLiteral("ar") : language;
}

} // namespace

// Looks at keys only, so a ready template counts in whatever language it is. An empty list gives
// false.
bool hasReadyTemplate(const std::vector<whatsapp::TemplateRow> &office)
{
    return std::any_of(office.begin(), office.end(),
        [](const whatsapp::TemplateRow &record) { return record.keyField().startsWith(u"ready_"); });
}

// Offers one entry per template key, named from the Arabic rows; a key without an Arabic row is
// not offered. The entry stands for the key alone, and composeTemplate later finds the row in the
// client's language.
std::vector<ListOption> composeTemplateChoices(const std::vector<whatsapp::TemplateRow> &office)
{
    std::vector<ListOption> choices;
    for (const whatsapp::TemplateRow &record : office) {
        if (record.language != u"ar") {
            continue;
        }
        const QString key = record.keyField();
        const QString name = record.nameField;
        auto kept = std::find_if(
            choices.begin(), choices.end(), [&](const ListOption &choice) { return choice.value == key; });
        if (kept != choices.end()) {
            // A repeated key keeps its first position but takes the later name: rows a "One", b
            // "Two", a "Three" give a "Three", then b "Two".
            kept->label = name;
        } else {
            choices.push_back({ .value = key, .label = name });
        }
    }
    return choices;
}

// Returns the highest revision for the key in exactly this language, or nothing when there is
// none; it does not fall back to another language.
std::optional<whatsapp::TemplateRow> composeTemplate(
    const std::vector<whatsapp::TemplateRow> &office, const QString &key, const QString &language)
{
    std::optional<whatsapp::TemplateRow> best;
    for (const whatsapp::TemplateRow &record : office) {
        if (record.keyField() != key || record.language != language) {
            continue;
        }
        // The strict comparison keeps the first of equal revisions: with 2, 5, 5 the result is the
        // first 5.
        if (!best || record.revisionNumber > best->revisionNumber) {
            best = record;
        }
    }
    return best;
}

// A variable without an entry in the table is shown under its raw name, so its field still has a
// label.
QString composeValueLabel(const QString &variable, bool arabic)
{
    static constexpr WorkflowChoice labels[] = {
        { "date", u"التاريخ", u"Date" },
        { "time", u"الوقت", u"Time" },
        { "amount", u"المبلغ", u"Amount" },
        { "due_date", u"تاريخ الاستحقاق", u"Due date" },
        { "secure_link", u"رابط بوابة الموكل الآمن", u"Client secure portal link" },
        { "shared_content", u"محتوى الرسالة", u"Message content" },
    };
    const WorkflowChoice *label = findWorkflowChoice(labels, variable);
    return label ? inlineText(arabic, label->arabic, label->english) : variable;
}

// An empty reason gives an empty text, which hides the reason line. An unknown reason gets the
// general sentence instead, so a blocked preview is not shown without an explanation.
QString composeReasonText(const QString &reason, bool arabic)
{
    if (reason.isEmpty()) {
        return {};
    }
    if (reason == u"consent_required") {
        return inlineText(arabic, u"تحتاج موافقة موثقة من الموكل", u"Documented client consent is required");
    }
    if (reason == u"meta_template_approval_required") {
        return inlineText(arabic, u"اعتمد قالب لغة الموكل لدى Meta قبل الإرسال الآلي",
            u"Approve the client-language template with Meta before automatic sending");
    }
    if (reason == u"invalid_phone") {
        return inlineText(arabic, u"صحّح رقم هاتف الموكل", u"Correct the client phone number");
    }
    return inlineText(
        arabic, u"راجع متطلبات الرسالة قبل الإرسال", u"Review message requirements before sending");
}

// The dialog gives these variables no field, and body() does not send them, since it sends only
// what values_ holds.
bool composeFilledByServer(const QString &variable)
{
    return variable == u"client_name" || variable == u"office_name";
}

// The session identity is taken here and compared later, so an answer that arrives after a change
// of session is not applied. The choices are built from the member office_, because the parameter
// has been moved from by then; office_ must therefore stay declared before choices_. The same
// holds for context, which is why the body reads it through this.
WhatsAppCompose::WhatsAppCompose(
    PageContext context, std::vector<whatsapp::TemplateRow> office, QWidget *noticeOver, QWidget *parent)
    : PageController(std::move(context), parent)
    , office_(std::move(office))
    , noticeOver_(noticeOver)
    , identity_(whatsAppSessionIdentity(this->context()))
    , requestId_(api::requestUuid())
    , choices_(composeTemplateChoices(office_))
{
    const bool ar = this->context().isArabic();
    const ScrollingDialog made = scrollingDialog(parent, this->context(), "workflow-compose-dialog",
        this->context().text("تجهيز رسالة ومراجعتها", "Compose and review a message"));
    dialog_ = made.dialog;
    dialog_->setModal(true);
    dialog_->resize(560, 560);
    setHost(dialog_);
    QVBoxLayout *column = made.column;

    clientLine_ = new QPushButton(dialog_);
    clientLine_->setObjectName(QStringLiteral("compose-client"));
    clientLine_->setIcon(
        glyphIcon(outlinedIcon("manage_search"), 20, this->context().theme().scheme.primary));
    // In a dialog, Enter in a line edit would otherwise click an auto-default button. The close
    // and primary buttons are set the same way, so typing a value cannot send or close by
    // accident.
    clientLine_->setAutoDefault(false);
    connect(clientLine_, &QPushButton::clicked, this, &WhatsAppCompose::chooseClient);
    column->addWidget(clientLine_);

    column->addWidget(plainLabel(this->context().text("الحالة", "Message case"), dialog_));
    cases_ = new QComboBox(dialog_);
    cases_->setObjectName(QStringLiteral("compose-case"));
    for (const WorkflowChoice &choice : workflowCases) {
        cases_->addItem(inlineText(ar, choice.arabic, choice.english), QLatin1String(choice.key));
    }
    cases_->setCurrentIndex(cases_->findData(caseKey_));
    // The activated signal comes only from the user's choice, so setting the index from code does
    // not start a new request.
    connect(cases_, &QComboBox::activated, this, [this] { setCase(cases_->currentData().toString()); });
    column->addWidget(cases_);

    column->addWidget(plainLabel(this->context().text("القالب", "Template"), dialog_));
    // The template list and value fields sit in layouts of their own, so they can be rebuilt
    // without losing their place between the case and the consent.
    templateSlot_ = new QVBoxLayout();
    templateSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(templateSlot_);
    valueSlot_ = new QVBoxLayout();
    valueSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(valueSlot_);

    consentBox_ = new QCheckBox(this->context().text("لدي موافقة موثقة من الموكل على رسائل هذه الفئة",
                                    "I have documented client consent for this category"),
        dialog_);
    consentBox_->setObjectName(QStringLiteral("compose-consent"));
    connect(consentBox_, &QCheckBox::toggled, this, &WhatsAppCompose::setConsent);
    column->addWidget(consentBox_);
    evidenceField_ = new QLineEdit(dialog_);
    evidenceField_->setObjectName(QStringLiteral("compose-evidence"));
    evidenceField_->setPlaceholderText(
        this->context().text("مرجع الموافقة؛ اتركه فارغاً لاستخدام موافقة محفوظة",
            "Consent evidence; leave blank to use saved consent"));
    // The textEdited signal fires for typing, not for text set by code.
    connect(evidenceField_, &QLineEdit::textEdited, this, &WhatsAppCompose::setEvidence);
    column->addWidget(evidenceField_);

    previewArea_ = new QWidget(dialog_);
    previewArea_->setObjectName(QStringLiteral("compose-preview"));
    auto *previewColumn = new QVBoxLayout(previewArea_);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    auto *divider = new QFrame(previewArea_);
    divider->setFrameShape(QFrame::HLine);
    previewColumn->addWidget(divider);
    previewBody_ = plainLabel(QString(), previewArea_, "compose-preview-body");
    previewColumn->addWidget(previewBody_);
    previewDelivery_ = plainLabel(QString(), previewArea_, "compose-preview-delivery");
    previewColumn->addWidget(previewDelivery_);
    previewReason_ = tintedLabel(QString(), Tint::error, previewArea_, { .name = "compose-preview-reason" });
    previewColumn->addWidget(previewReason_);
    column->addWidget(previewArea_);
    column->addStretch();

    auto *buttons = new QHBoxLayout();
    close_ = new QPushButton(this->context().strings()(QStringLiteral("close")), dialog_);
    close_->setObjectName(QStringLiteral("compose-close"));
    primary_ = new QPushButton(dialog_);
    primary_->setObjectName(QStringLiteral("compose-primary"));
    close_->setAutoDefault(false);
    primary_->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(close_);
    buttons->addWidget(primary_);
    made.layout->addLayout(buttons);
    connect(close_, &QPushButton::clicked, dialog_, &QDialog::reject);
    connect(primary_, &QPushButton::clicked, this, &WhatsAppCompose::press);

    rebuildTemplates();
    rebuildValues();
    // Must follow rebuildTemplates, because showState enables and disables the template list and
    // needs it to exist.
    showState();
}

bool WhatsAppCompose::sameSession() const
{
    return identity_ == whatsAppSessionIdentity(context());
}

// The check made after a wait: the dialog still exists, is visible and belongs to the session it
// was opened in.
bool WhatsAppCompose::open() const
{
    return dialog_ && dialog_->isVisible() && sameSession();
}

// Opens the dialog without blocking the event loop and waits for its result code. The guarded
// pointer turns null if the dialog is destroyed.
Task<int> WhatsAppCompose::exec()
{
    QPointer<QDialog> dialog = dialog_;
    dialog->open();
    co_return co_await awaitDialog(dialog.data());
}

// Marks the message as a different one. The id otherwise stays the same from the preview to its
// confirmation, so both requests carry the same request_id.
void WhatsAppCompose::renew()
{
    requestId_ = api::requestUuid();
    dropPreview();
}

// A preview describes the exact input it was made from. Dropping it after an edit sends the next
// press back to the preview step instead of confirming old text.
void WhatsAppCompose::dropPreview()
{
    preview_.reset();
}

void WhatsAppCompose::chooseClient()
{
    if (busy_) {
        return;
    }
    run(pickNow());
}

Task<> WhatsAppCompose::pickNow()
{
    const bool ar = context().isArabic();
    std::optional<Json> chosen = co_await untilClosed(forms::pickRecord(
        dialog_, context().withStrings(Strings::forLanguage(ar)), QStringLiteral("clients")));
    if (!chosen || !open()) {
        co_return;
    }
    client_ = std::move(*chosen);
    // The template was picked in the previous client's language, so it and its values go with that
    // client. The user chooses again for the new one.
    template_.reset();
    values_.clear();
    renew();
    rebuildTemplates();
    rebuildValues();
    showState();
}

void WhatsAppCompose::setCase(const QString &caseKey)
{
    if (busy_) {
        return;
    }
    // The case decides the consent scope and the flow_key sent to the server; the chosen template
    // and typed values are kept.
    caseKey_ = caseKey.isEmpty() ? QStringLiteral("general") : caseKey;
    renew();
    showState();
}

// Resolves the chosen key to a row in the client's language, then lists the variables the user
// must fill, each starting empty. If the language has no such template, template_ stays empty and
// the primary button is disabled. It runs from the template list's own signal, so it must not call
// rebuildTemplates, which deletes that list.
void WhatsAppCompose::setTemplate(const QString &templateKey)
{
    if (busy_) {
        return;
    }
    template_ = composeTemplate(office_, templateKey, languageOf(client_));
    values_.clear();
    if (template_) {
        if (template_->variables) {
            for (const whatsapp::TemplateValue &variable : *template_->variables) {
                const QString name = variable.field();
                if (!composeFilledByServer(name)) {
                    values_.emplace_back(name, QString());
                }
            }
        }
    }
    renew();
    rebuildValues();
    showState();
}

// Runs from the signal of the field being typed in, so it must not call rebuildValues, which would
// delete that field and lose the cursor.
void WhatsAppCompose::setValue(const QString &variable, const QString &typed)
{
    for (auto &[name, value] : values_) {
        if (name == variable) {
            value = typed;
        }
    }
    dropPreview();
    showState();
}

void WhatsAppCompose::setConsent(bool given)
{
    consent_ = given;
    dropPreview();
    showState();
}

void WhatsAppCompose::setEvidence(const QString &typed)
{
    evidence_ = typed;
    dropPreview();
    showState();
}

// Builds the request shared by preview and confirmation. A client record without an id gives a
// null client_id, and values are sent as typed, empty ones included.
Json WhatsAppCompose::body() const
{
    Json values = Json::object();
    for (const auto &[name, value] : values_) {
        values[name.toStdString()] = value.toStdString();
    }
    const Json *id = client_ ? json::find(*client_, "id") : nullptr;
    return Json { { "request_id", requestId_.toStdString() }, { "client_id", id ? *id : Json() },
        { "flow_key", caseKey_.toStdString() },
        { "template_key", template_ ? template_->keyField().toStdString() : std::string() },
        { "values", std::move(values) } };
}

// Repeats the button's own conditions, and adds the session check that the button's enabled state
// does not cover. It also ensures that pressNow can read client_ directly.
void WhatsAppCompose::press()
{
    if (busy_ || !client_ || !template_ || !sameSession()) {
        return;
    }
    run(pressNow());
}

Task<> WhatsAppCompose::post(QString path, Json body)
{
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().write(
        QStringLiteral("POST"), std::move(path), std::move(body), std::move(options));
}

Task<> WhatsAppCompose::pressNow()
{
    // Set before the first wait, so a second press, or a change of client, case or template, is
    // refused while requests run.
    busy_ = true;
    showState();
    try {
        // Consent is recorded before the message request. It needs the ticked box and at least 3
        // characters after trimming: " ab " counts as 2 and records nothing, leaving the server to
        // use a saved consent, while "ref" is recorded.
        if (const QString evidence = evidence_.trimmed(); consent_ && evidence.size() >= 3) {
            // Marketing is the only case with its own scope; every other case asks for utility
            // consent.
            const QString scope
                = caseKey_ == u"marketing" ? QStringLiteral("marketing") : QStringLiteral("utility");
            Json consent { { "scope", scope.toStdString() }, { "status", "granted" },
                { "evidence", evidence.toStdString() } };
            co_await post(whatsapp_consent::consentPath(forms::textForm(json::find(*client_, "id"))),
                std::move(consent));
        }
        // Built after the consent request has finished, from the fields as they are at that
        // moment.
        Json request = body();
        if (!preview_) {
            ApiClient::WriteOptions options;
            options.abort = abortSignal();
            Json answer = co_await context().api().write(
                QStringLiteral("POST"), previewPath, std::move(request), std::move(options));
            // An answer for a dialog that has closed, or for another session, is discarded.
            // Otherwise showState below turns the button into the confirmation.
            if (open()) {
                preview_ = std::move(answer);
            }
        } else if (json::textOr(*preview_, "reason").isEmpty()) {
            const Json *hash = json::find(*preview_, "preview_hash");
            // Ties the confirmation to the previewed message by sending back the hash that came
            // with it, or null if the preview had none.
            request["expected_preview_hash"] = hash ? *hash : Json();
            co_await post(confirmPath, std::move(request));
            if (dialog_ && dialog_->isVisible()) {
                // Accepting ends exec() with the accepted result. The early return leaves busy_
                // set, so the finished dialog takes no further press.
                dialog_->accept();
                co_return;
            }
        }
    } catch (const Error &) {
        if (open()) {
            // After a failure the next press starts again with a preview, under the same request
            // id. The notice goes over noticeOver_ while that widget exists, else over the dialog.
            preview_.reset();
            context().notice(noticeOver_ ? noticeOver_.data() : dialog_.data(),
                this->context().text("لم تُجهّز الرسالة. تحقق من الموافقة ولغة القالب والربط والبيانات.",
                    "Message not prepared. Check consent, template language, connection and values."));
        }
    }
    if (open()) {
        busy_ = false;
        showState();
    }
}

// Replaces the whole list and so clears its shown choice. It does not touch template_, which the
// caller resets.
void WhatsAppCompose::rebuildTemplates()
{
    // Keyed by the client: a new client's list shows no choice.
    delete templates_;
    const QString clientId = client_ ? forms::textForm(json::find(*client_, "id")) : QString();
    templates_ = new QComboBox(dialog_);
    templates_->setObjectName(QStringLiteral("compose-template-") + clientId);
    for (const ListOption &choice : choices_) {
        templates_->addItem(choice.label, choice.value);
    }
    // A combo box selects its first entry when items are added. Clearing that avoids showing a
    // template that setTemplate has not been told about.
    templates_->setCurrentIndex(-1);
    connect(templates_, &QComboBox::activated, this,
        [this] { setTemplate(templates_->currentData().toString()); });
    templateSlot_->addWidget(templates_);
}

void WhatsAppCompose::rebuildValues()
{
    // A layout item does not own its widget, so both are deleted; freeing only the item would
    // leave the old label or field on the dialog.
    while (QLayoutItem *item = valueSlot_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto &[name, value] : values_) {
        valueSlot_->addWidget(plainLabel(composeValueLabel(name, context().isArabic()), dialog_));
        auto *field = new QLineEdit(value, dialog_);
        field->setObjectName(QStringLiteral("compose-value-") + name);
        // The handler keeps its own copy of the name, as the entry in values_ goes away when the
        // template or client changes.
        const QString variable = name;
        connect(field, &QLineEdit::textEdited, this,
            [this, variable](const QString &typed) { setValue(variable, typed); });
        valueSlot_->addWidget(field);
    }
}

// The one place that turns the fields into enabled, visible and labelled widgets. It only reads
// state, so it can be called after any change.
void WhatsAppCompose::showState()
{
    const bool ar = context().isArabic();
    clientLine_->setText(
        client_ ? json::textOr(*client_, "name") : this->context().text("اختر الموكل", "Choose client"));
    // The casts give the list one common pointer type, which the loop needs to deduce its element
    // type.
    for (QWidget *control : { static_cast<QWidget *>(clientLine_), static_cast<QWidget *>(cases_),
             static_cast<QWidget *>(templates_), static_cast<QWidget *>(consentBox_),
             static_cast<QWidget *>(close_) }) {
        control->setEnabled(!busy_);
    }
    evidenceField_->setVisible(consent_);
    previewArea_->setVisible(preview_.has_value());
    if (preview_) {
        previewBody_->setText(json::textOr(*preview_, "body"));
        const QString delivery = json::textOr(*preview_, "delivery");
        const WorkflowChoice *known = findWorkflowChoice(workflowDeliveries, delivery);
        // A delivery missing from the table is shown as the server sent it.
        const QString shown = known ? inlineText(ar, known->arabic, known->english) : delivery;
        previewDelivery_->setText(
            this->context().text("طريقة الإرسال", "Sending method") + QStringLiteral(": ") + shown);
        const QString reason = composeReasonText(json::textOr(*preview_, "reason"), ar);
        previewReason_->setText(reason);
        previewReason_->setVisible(!reason.isEmpty());
    }
    primary_->setEnabled(!busy_ && client_ && template_);
    // The button names what the next press does: preview, add to the manual cards, or queue for
    // Meta. The delivery in the preview picks between the last two.
    if (!preview_) {
        primary_->setText(this->context().text("معاينة", "Preview"));
    } else if (json::textOr(*preview_, "delivery") == u"manual") {
        primary_->setText(this->context().text("إضافة لبطاقات الإرسال اليدوي", "Add to manual cards"));
    } else {
        primary_->setText(this->context().text("تأكيد الإضافة لطابور Meta", "Confirm Meta queue"));
    }
}

} // namespace rarade
