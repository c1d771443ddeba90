/*
 * Keeps the data behind the WhatsApp assistant page and runs its server traffic one job at a time.
 * load() and action() set busy_ before they start and loadNow() clears it after its reads, so a
 * call that arrives in between is dropped. loadNow() hands the answers by position to store(),
 * which checks their shapes, replaces the records and rebuilds the counts and short lists. Replies
 * and template saves run outside that guard and then ask for a reload. The page learns of new
 * state through changed().
 */
#include "app/whatsapp/whatsapp_assistant_state.h"

#include "app/clients/sharing/whatsapp_consent.h"
#include "app/core/display_text.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/assistant_messages.h"
#include "app/whatsapp/assistant_templates.h"
#include "app/whatsapp/whatsapp_campaign.h"
#include "app/whatsapp/whatsapp_owner_settings.h"
#include "app/whatsapp/whatsapp_template_editor.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace rarade {

namespace {

// Position of the policy path in loadPaths(). It must stay the last one, because loadNow() takes
// this answer by index and then drops the last element. It is also the one read that may fail
// without failing the load.
constexpr int policyRead = 6;

// Columns hold what the log shows; row values are asked for by name, such as the "group" and
// "delivered" that store() counts by. The language flag is captured by value because the lambdas
// live on inside the model.
std::unique_ptr<RecordListModel> outboxModel(const Strings &strings)
{
    const bool ar = strings.isArabic();
    std::vector<ColumnSpec> columns {
        { "name", {}, [ar](const Json &e) { return QVariant(assistant::messageName(e, ar)); } },
        { "language", {},
            [](const Json &e) { return QVariant(assistant::languageLabel(json::text(e, "language"))); } },
        { "status", {},
            [ar](const Json &e) { return QVariant(assistant::statusLabel(json::text(e, "status"), ar)); } },
        { "time", {},
            [](const Json &e) {
                const std::optional<QString> sendAt = json::text(e, "send_at");
                return QVariant(assistant::shortDate(sendAt ? sendAt : json::text(e, "created_at")));
            } },
    };
    std::vector<RowValueSpec> values {
        { "sender",
            [ar](const Json &e) {
                QString sender = cleanDisplayName(json::textOr(e, "sender_name"));
                if (sender.isEmpty()) {
                    sender = QStringLiteral("—");
                }
                // The reason is added only when it has a label: sender "Office" with the label
                // "Late" gives "Office · Late", without a label just "Office", and a nameless
                // sender gives "— · Late".
                const QString reason = assistant::reasonLabel(json::text(e, "reason"), ar);
                return QVariant(reason.isEmpty() ? sender : sender + QStringLiteral(" · ") + reason);
            } },
        { "senderName",
            [](const Json &e) {
                const QString sender = cleanDisplayName(json::textOr(e, "sender_name"));
                return QVariant(sender.isEmpty() ? QStringLiteral("—") : sender);
            } },
        { "reason",
            [ar](const Json &e) { return QVariant(assistant::reasonLabel(json::text(e, "reason"), ar)); } },
        { "good", [](const Json &e) { return QVariant(assistant::goodInLog(json::textOr(e, "status"))); } },
        { "group",
            [](const Json &e) { return QVariant(int(assistant::statusGroup(json::textOr(e, "status")))); } },
        { "delivered",
            [](const Json &e) { return QVariant(assistant::delivered(json::textOr(e, "status"))); } },
        { "pending", [](const Json &e) { return QVariant(json::textOr(e, "status") == u"pending"); } },
        { "scheduledAt",
            [](const Json &e) { return QVariant(assistant::shortDate(json::text(e, "send_at"))); } },
    };
    return std::make_unique<RecordListModel>(std::move(columns), std::move(values), strings);
}

std::unique_ptr<RecordListModel> inboxModel(const Strings &strings)
{
    std::vector<ColumnSpec> columns {
        { "sender", {}, [](const Json &e) { return QVariant(assistant::senderName(e)); } },
        { "text", {}, [](const Json &e) { return QVariant(withoutHiddenMarks(json::textOr(e, "text"))); } },
    };
    std::vector<RowValueSpec> values {
        { "id",
            [](const Json &e) {
                // The id may be a number or a string. dump() would keep a string's quotes, so
                // strings are taken as they are: 42 and "42" both give the text 42. A missing or
                // null id gives an empty string.
                const Json *id = json::find(e, "id");
                return QVariant(id && !id->is_null()
                        ? QString::fromStdString(id->is_string() ? id->get<std::string>() : id->dump())
                        : QString());
            } },
    };
    return std::make_unique<RecordListModel>(std::move(columns), std::move(values), strings);
}

// Throws the same type as a failed request, so an answer of the wrong shape, such as an array,
// ends in loadNow()'s one error handler.
Json objectOf(Json answer)
{
    if (!answer.is_object()) {
        throw ApiFailure(QStringLiteral("invalid_response"));
    }
    return answer;
}

// Everything but the client is taken by value, since the task goes on after the form's submit
// lambda has returned. The form's key goes into both the body and the write options, so the two
// carry the same id.
Task<> sendReply(ApiClient &api, QString key, Json messageId, QString text, AbortSignal abort)
{
    Json body = Json::object();
    body["request_id"] = json::toStd(key);
    body["message_id"] = std::move(messageId);
    body["text"] = json::toStd(text.trimmed());
    ApiClient::WriteOptions options;
    options.key = key;
    options.abort = std::move(abort);
    co_await api.post(
        QLatin1String(WhatsAppAssistantState::repliesPath), std::move(body), std::move(options));
}

Task<> postEmpty(ApiClient &api, QString path, AbortSignal abort)
{
    ApiClient::WriteOptions options;
    options.abort = std::move(abort);
    co_await api.post(std::move(path), Json::object(), std::move(options));
}

} // namespace

// loadNow() and store() find each answer by its position here: 0 billing, 1 connection, 2
// templates, 3 outbox, 4 inbox, 5 signup, 6 policy. Moving or adding a path means changing both of
// them and policyRead.
const std::vector<const char *> &WhatsAppAssistantState::loadPaths()
{
    static const std::vector<const char *> paths {
        "/channels/whatsapp/assistant/billing",
        "/channels/whatsapp/assistant/connection",
        "/channels/whatsapp/assistant/templates",
        "/channels/whatsapp/assistant/outbox",
        "/channels/whatsapp/inbox",
        "/channels/whatsapp/signup/availability",
        "/channels/whatsapp/assistant/workflow/policy",
    };
    return paths;
}

// The context parameter is already moved into the base when the models are built, so their strings
// come from this->context(); the bare name would mean the moved-from parameter.
WhatsAppAssistantState::WhatsAppAssistantState(
    PageContext context, WhatsAppAssistantOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , outbox_(outboxModel(this->context().strings()))
    , inbox_(inboxModel(this->context().strings()))
{
}

// Defined here because the header only forward-declares RecordListModel, and the unique_ptr
// members need the complete type to delete it.
WhatsAppAssistantState::~WhatsAppAssistantState() = default;

QString WhatsAppAssistantState::text(const char16_t *arabic, const char16_t *english) const
{
    return inlineText(context().isArabic(), arabic, english);
}

void WhatsAppAssistantState::start()
{
    // Each return to the foreground loads again; one that comes during a running load or action is
    // dropped by load().
    foreground_.listen(this, options_.lifecycle, [this] { load(); });
    load();
}

bool WhatsAppAssistantState::manage() const
{
    const QString role = context().session().role();
    return role == u"OFFICE_OWNER" || role == u"PLATFORM_OWNER" || role == u"LAWYER";
}

bool WhatsAppAssistantState::mayWrite() const
{
    return context().can(QStringLiteral("messages.write"));
}

bool WhatsAppAssistantState::mayReply() const
{
    return manage() && mayWrite();
}

bool WhatsAppAssistantState::ready() const
{
    return json::boolean(connection_, "ready").value_or(false);
}

// A view outside 0 to 3 is ignored: setView(4) keeps the current view and emits nothing.
void WhatsAppAssistantState::setView(int view)
{
    if (view != view_ && view >= overview && view <= messageLog) {
        view_ = view;
        Q_EMIT changed();
    }
}

void WhatsAppAssistantState::setManualRepliesEnabled(bool on)
{
    if (on != manualRepliesEnabled_) {
        manualRepliesEnabled_ = on;
        Q_EMIT changed();
    }
}

void WhatsAppAssistantState::load()
{
    if (busy_) {
        return;
    }
    busy_ = true;
    Q_EMIT changed();
    // The identity is taken before the reads go out, so loadNow() can tell whether the session
    // changed while they ran and drop the answers if so.
    run(loadNow(whatsAppSessionIdentity(context())));
}

Task<> WhatsAppAssistantState::loadNow(QString identity)
{
    // All seven start before any is awaited, and every one is awaited: a task nobody awaits would
    // lose its failure.
    std::vector<Task<Json>> reads;
    for (const char *path : loadPaths()) {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        reads.push_back(context().api().get(QLatin1String(path), std::move(options)));
    }
    std::vector<Json> answers;
    std::exception_ptr failure;
    for (size_t i = 0; i < reads.size(); ++i) {
        try {
            auto answer = co_await std::move(reads[i]);
            answers.push_back(std::move(answer));
        } catch (...) {
            // An empty object holds the failed read's place, so later answers keep their
            // positions. The first failure is remembered, except at policyRead: if the policy
            // alone fails, the load still succeeds with an empty policy.
            answers.push_back(Json::object());
            if (i != policyRead && !failure) {
                failure = std::current_exception();
            }
        }
    }
    if (abortSignal().aborted()) {
        co_return;
    }
    // Cleared before the identity check, so answers dropped for another session still leave the
    // page free to load.
    busy_ = false;
    if (identity != whatsAppSessionIdentity(context())) {
        Q_EMIT changed();
        co_return;
    }
    // A failed read and a badly shaped answer meet in one handler. Neither has replaced a record
    // by then, so the earlier data stays beside the error text.
    try {
        if (failure) {
            std::rethrow_exception(failure);
        }
        // Taken out before pop_back(), which leaves the six other answers at positions 0 to 5 for
        // store(). A policy that is not an object, such as null, becomes an empty one and is no
        // error.
        Json policy = answers[policyRead].is_object() ? std::move(answers[policyRead]) : Json::object();
        answers.pop_back();
        store(std::move(answers), std::move(policy));
    } catch (const ApiFailure &failed) {
        qCWarning(lcWhatsAppSettings, "assistant not loaded (%s, status %d)", qPrintable(failed.code()),
            failed.status().value_or(0));
        error_ = text(u"تعذر تحميل واتساب. تحقق من الاتصال وتحديث الخادم.",
            u"Could not load WhatsApp. Check connection and server update.");
    }
    Q_EMIT changed();
}

// Takes the answers in loadPaths() order. The billing answer is only checked for being an object;
// its content is not kept.
void WhatsAppAssistantState::store(std::vector<Json> answers, Json policy)
{
    // Every shape is checked before anything is stored: a bad answer leaves the page as it was.
    objectOf(std::move(answers[0]));
    Json connection = objectOf(std::move(answers[1]));
    std::vector<whatsapp::TemplateRow> templates
        = whatsapp::templateRows(api::records(objectOf(std::move(answers[2]))));
    std::vector<Json> outbox = api::records(objectOf(std::move(answers[3])));
    std::vector<Json> inbox = api::records(objectOf(std::move(answers[4])));
    const bool signup = json::boolean(objectOf(std::move(answers[5])), "available").value_or(false);

    connection_ = std::move(connection);
    templates_ = std::move(templates);
    signupAvailable_ = signup;
    policy_ = std::move(policy);
    outbox_->reset(std::move(outbox));
    inbox_->reset(std::move(inbox));
    // A stored load clears any error, including one from setError(), so an error meant to outlast
    // a load has to be set after it.
    error_.reset();

    // Counted from the rows just put into outbox_, so this must follow the reset. The short lists
    // hold row numbers, which lose their meaning at the next reset. With six queued messages,
    // scheduled becomes 6 while schedule_ keeps the first four rows.
    counts_ = {};
    schedule_.clear();
    decisions_.clear();
    for (int row = 0; row < outbox_->rowCount(); ++row) {
        const auto group = assistant::StatusGroup(outbox_->value(row, "group").toInt());
        if (group == assistant::StatusGroup::queued) {
            ++counts_.scheduled;
            if (schedule_.size() < 4) {
                schedule_.push_back(row);
            }
        } else if (group == assistant::StatusGroup::held) {
            ++counts_.held;
            if (decisions_.size() < 3) {
                decisions_.push_back(row);
            }
        } else if (outbox_->value(row, "delivered").toBool()) {
            // Reached only by rows that are neither queued nor held; a row that is not delivered
            // either enters none of the counts.
            ++counts_.delivered;
        }
    }
    for (const whatsapp::TemplateRow &record : templates_) {
        if (record.status == u"approved") {
            ++counts_.approved;
        }
    }
    campaignChoices_ = campaign::panelChoices(templates_, context().isArabic());
    ++loads_;
}

// An empty op is refused too, since calling an empty std::function throws. busy_ stays set through
// op and into the reload that follows it.
void WhatsAppAssistantState::action(Operation op)
{
    if (busy_ || !op) {
        return;
    }
    busy_ = true;
    Q_EMIT changed();
    run(actionNow(std::move(op)));
}

Task<> WhatsAppAssistantState::actionAwaited(Operation op)
{
    if (busy_ || !op) {
        co_return;
    }
    busy_ = true;
    Q_EMIT changed();
    co_await actionNow(std::move(op));
}

void WhatsAppAssistantState::setConnection(Json connection)
{
    connection_ = std::move(connection);
    Q_EMIT changed();
}

QString WhatsAppAssistantState::actionFailure() const
{
    return text(u"لم تكتمل العملية؛ راجع البيانات وحالة الربط.",
        u"Operation incomplete; check input and connection.");
}

void WhatsAppAssistantState::setError(QString error)
{
    error_ = std::move(error);
    Q_EMIT changed();
}

Task<> WhatsAppAssistantState::actionNow(Operation op)
{
    // The failure is held back during the reload, because a successful store() clears error_ and
    // the text would be lost.
    std::optional<QString> pending;
    try {
        co_await op();
    } catch (const ApiFailure &failed) {
        qCWarning(lcWhatsAppSettings, "assistant action failed (%s, status %d)", qPrintable(failed.code()),
            failed.status().value_or(0));
        pending = actionFailure();
    }
    if (abortSignal().aborted()) {
        co_return;
    }
    // The reload keeps busy set, so nothing starts between the action and its reload.
    co_await loadNow(whatsAppSessionIdentity(context()));
    if (pending) {
        error_ = pending;
        Q_EMIT changed();
    }
}

// The row is checked against the current inbox, and replyNow() gets its own copy of the record, so
// a reload while the form is open cannot change which message is answered.
void WhatsAppAssistantState::replyTo(int inboxRow)
{
    if (!mayReply() || !manualRepliesEnabled_ || inboxRow < 0 || inboxRow >= inbox_->rowCount()) {
        return;
    }
    run(replyNow(inbox_->record(inboxRow)));
}

Task<> WhatsAppAssistantState::replyNow(Json entry)
{
    const Json *id = json::find(entry, "id");
    Json messageId = id ? *id : Json();
    FormSubmit submit
        = [api = &context().api(), messageId, abort = abortSignal()](url::QueryItems values, QString key) {
              QString reply;
              for (const auto &[name, value] : values) {
                  if (name == u"text") {
                      reply = value;
                  }
              }
              return sendReply(*api, std::move(key), messageId, std::move(reply), abort);
          };
    FieldSpec field;
    field.key = QStringLiteral("text");
    field.label = text(u"نص الرد", u"Reply text");
    field.required = true;
    field.multiline = true;
    std::vector<FieldSpec> fields { std::move(field) };
    const QString title = text(u"رد من واتساب المكتب", u"Reply from office WhatsApp");
    auto sent = co_await untilClosed(
        forms::editForm(host(), context(), title, std::move(fields), std::move(submit)));
    Q_UNUSED(sent);
    // Asked for however the form ended, sent or cancelled.
    load();
}

// The path is made up front and captured by value: record may refer to an element of templates_,
// which a load replaces. On a busy page nothing is sent.
void WhatsAppAssistantState::requestApproval(const whatsapp::TemplateRow &record)
{
    const QString path = assistant::approvalPath(record);
    action([api = &context().api(), path, abort = abortSignal()] { return postEmpty(*api, path, abort); });
}

void WhatsAppAssistantState::campaign(
    std::optional<QString> initialTemplate, std::optional<QString> initialCategory)
{
    run(campaignFlow(*this, std::move(initialTemplate), std::move(initialCategory)));
}

void WhatsAppAssistantState::setCampaignTemplateKey(QString key)
{
    if (key != campaignTemplateKey_) {
        campaignTemplateKey_ = std::move(key);
        Q_EMIT changed();
    }
}

void WhatsAppAssistantState::setCampaignCategory(QString category)
{
    // Replaced before the comparison, so an empty category while utility is chosen emits nothing.
    if (category.isEmpty()) {
        category = QStringLiteral("utility");
    }
    if (category != campaignCategory_) {
        campaignCategory_ = std::move(category);
        Q_EMIT changed();
    }
}

void WhatsAppAssistantState::setPreviewLanguage(QString code)
{
    if (code != previewLanguage_) {
        previewLanguage_ = std::move(code);
        Q_EMIT changed();
    }
}

void WhatsAppAssistantState::editTemplate(std::optional<whatsapp::TemplateRow> record)
{
    run(editTemplateNow(std::move(record)));
}

Task<> WhatsAppAssistantState::editTemplateNow(std::optional<whatsapp::TemplateRow> record)
{
    const auto before = whatsapp_consent::snapshotOf(context());
    auto *editor = new WhatsAppTemplateEditor(record, host());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // Shared with the slot so that it outlives the editor, which deletes itself on closing. It
    // stays empty when nothing was saved, and the flow then ends without a request.
    auto result = std::make_shared<std::optional<Json>>();
    connect(editor, &WhatsAppTemplateEditor::saved, editor, [result](const Json &saved) { *result = saved; });
    editor->open();
    co_await untilClosed(awaitDialog(editor));
    // A result made for another server, office, token or user is dropped without a word.
    if (!*result || before != whatsapp_consent::snapshotOf(context())) {
        co_return;
    }
    Json body = std::move(**result);
    const QString language = json::textOr(body, "language", u"ar"_qs);
    // An edit keeps the record's key; a new template, or a record with an empty key, gets a fresh
    // one.
    QString key = record ? record->keyText() : QString();
    if (key.isEmpty()) {
        key = assistant::newTemplateKey();
    }
    body["template_key"] = json::toStd(key);
    // Looked up after the editor has closed, in templates_ as the latest load left them, by key
    // and language. A result without a language is looked up as ar.
    body["expected_revision"] = assistant::expectedRevision(templates_, key, language);
    try {
        ApiClient::WriteOptions options;
        options.abort = abortSignal();
        co_await context().api().post(QLatin1String(templatesPath), std::move(body), std::move(options));
    } catch (const ApiFailure &failed) {
        qCWarning(lcWhatsAppSettings, "template not saved (%s, status %d)", qPrintable(failed.code()),
            failed.status().value_or(0));
        // Shown as a notice because error_ would be cleared by the reload below when that
        // succeeds.
        context().notice(host(),
            text(u"تعذر حفظ القالب. تحقق من الاتصال والصلاحيات ثم أعد المحاولة.",
                u"Could not save the template. Check connection and permissions, then retry."));
    }
    load();
}

} // namespace rarade

#include "moc_whatsapp_assistant_state.cpp"
