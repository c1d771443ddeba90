/*
 * Builds the field lists for creating records, opens them in the shared edit form and posts the
 * result. The record methods describe their fields, preset values and endpoint, then await form(),
 * which supplies a default save, waits for the dialog, and gives the notice and the reload. Cases
 * and backups hand form() their own save function, because a case needs its classification applied
 * to the values and a backup needs one failure translated. Two methods open a named page instead
 * and decide for themselves when to reload. The right to read users decides whether a lawyer or
 * assignee picker is offered.
 */
#include "app/modules/create_forms.h"

#include "app/modules/module_page_state.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/page/navigator.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade {

namespace {

// The fixed values, then every collected value over them.
Json bodyOf(const Json &fixed, const url::QueryItems &values)
{
    // A fixed part that is not an object, such as null, counts as empty.
    Json body = fixed.is_object() ? fixed : Json::object();
    for (const auto &[key, value] : values) {
        // A collected value replaces a fixed one with the same key, and of two values with one key
        // the later wins. Each collected value goes out as a JSON string: a fixed kind of "task"
        // with a typed title of "5" gives two string members.
        body[json::toStd(key)] = json::toStd(value);
    }
    return body;
}

// Everything but the client is taken by value, so it lives in the coroutine's frame while the
// request is pending. The client is a reference and must outlive the request.
Task<> postValues(ApiClient &api, QString path, Json fixed, url::QueryItems values, QString key)
{
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api.post(std::move(path), bodyOf(fixed, values), std::move(options));
}

Task<> postCase(ApiClient &api, url::QueryItems values, QString key)
{
    // Has to come before bodyOf, which copies the values as they stand at that moment.
    case_deadline_panel::applyCaseClassification(values);
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api.post(QStringLiteral("/cases"), bodyOf(Json::object(), values), std::move(options));
}

Task<> postBackup(ApiClient &api, url::QueryItems values, QString key)
{
    std::optional<ApiFailure> unavailable;
    try {
        ApiClient::WriteOptions options;
        options.key = std::move(key);
        co_await api.post(QStringLiteral("/backups"), bodyOf(Json::object(), values), std::move(options));
    } catch (const ApiFailure &failure) {
        if (failure.status() != 503) {
            // Any status other than 503 goes on to the form as the failure that was caught.
            throw;
        }
        // Status and trace id are carried over from the caught failure; its message key is not.
        unavailable = ApiFailure(QStringLiteral("backup_unavailable"),
            { .messageKey = std::nullopt, .traceId = failure.traceId(), .status = 503 });
    }
    if (unavailable) {
        throw *unavailable;
    }
}

// The base of the other field builders. Key and label are read as Latin-1, so Arabic text cannot
// pass through here; newCase builds its court field directly.
FieldSpec textField(const char *key, const char *label, bool required = false)
{
    return { .key = QString::fromLatin1(key), .label = QString::fromLatin1(label), .required = required };
}

FieldSpec multiline(const char *key, const char *label, bool required = false)
{
    FieldSpec field = textField(key, label, required);
    field.multiline = true;
    return field;
}

FieldSpec picker(const char *key, const char *label, const char *source, bool required = false)
{
    FieldSpec field = textField(key, label, required);
    field.picker = QString::fromLatin1(source);
    return field;
}

// A choice is required in each case. The initial value is an option's value and not its label:
// messageCreate starts at "email", whose label is "emailChannel".
FieldSpec choice(const char *key, const char *label, url::QueryItems options, std::optional<QString> initial)
{
    FieldSpec field = textField(key, label, true);
    field.options = std::move(options);
    field.initial = std::move(initial);
    return field;
}

// The label is read as UTF-8 because the language names in newClient are written in their own
// scripts.
std::pair<QString, QString> item(const char *value, const char *label)
{
    return { QString::fromLatin1(value), QString::fromUtf8(label) };
}

} // namespace

Task<bool> ModuleForms::form(
    QString title, std::vector<FieldSpec> fields, QString path, ModuleFormOptions options)
{
    // A caller's own submit replaces the default completely, so path and options.fixed then have
    // no part in what is sent.
    FormSubmit submit = options.submit;
    if (!submit) {
        submit
            = [api = &state_.context().api(), path, fixed = options.fixed](url::QueryItems values,
                  QString key) { return postValues(*api, path, fixed, std::move(values), std::move(key)); };
    }
    EditFormOptions editOptions;
    editOptions.sensitive = options.sensitive;
    editOptions.compactConfirmation = options.compactConfirmation;
    editOptions.extraContent = options.extraContent;
    auto values = co_await state_.untilClosed(forms::editForm(state_.host(), state_.context(),
        std::move(title), std::move(fields), std::move(submit), std::move(editOptions)));
    // Checked after the wait, since the page may have gone while the dialog was open. False
    // therefore means either that nothing was saved or that the page is no longer shown, and a
    // caller cannot tell which.
    if (!values || !state_.shown()) {
        co_return false;
    }
    state_.notify(state_.s()(QStringLiteral("saved")));
    // Awaited, so a caller that gets true resumes after the reload has finished.
    co_await state_.load(false);
    co_return true;
}

Task<bool> ModuleForms::form(QString title, std::vector<FieldSpec> fields, QString path)
{
    co_return co_await form(std::move(title), std::move(fields), std::move(path), ModuleFormOptions {});
}

Task<> ModuleForms::newSession()
{
    std::vector<FieldSpec> fields { picker("case_id", "case", "cases", true),
        textField("scheduled_at", "scheduledAt", true) };
    // The scheduled time is the last field only until the lawyer picker is added, so the flag has
    // to be set here.
    fields.back().officeDay = true;
    // The picker lists users, so it needs the right to read them. Without it the body has no
    // lawyer_id at all.
    if (state_.context().can(QStringLiteral("users.read"))) {
        fields.push_back(picker("lawyer_id", "lawyer", "users"));
    }
    co_await form(QStringLiteral("addSession"), std::move(fields), QStringLiteral("/sessions"));
}

Task<> ModuleForms::newTask(bool followup)
{
    const bool users = state_.context().can(QStringLiteral("users.read"));
    std::vector<FieldSpec> fields { textField("title", "title", true), picker("case_id", "case", "cases") };
    if (users) {
        fields.push_back(picker("assignee_id", "assignTo", "office_lawyers", true));
    }
    fields.push_back(textField("due_at", "dueAt"));
    fields.back().officeDay = true;
    ModuleFormOptions options;
    options.fixed = Json { { "kind", followup ? "followup" : "task" } };
    // Without the picker the task goes to the signed-in user. The fixed id survives bodyOf because
    // the form then has no assignee_id field to replace it.
    if (!users) {
        options.fixed["assignee_id"] = json::toStd(state_.session().userId());
    }
    const QString title = followup ? QStringLiteral("followup") : QStringLiteral("newTask");
    co_await form(title, std::move(fields), QStringLiteral("/tasks"), std::move(options));
}

Task<> ModuleForms::newClient()
{
    std::vector<FieldSpec> fields { textField("name", "name", true), textField("phone", "phone", true),
        choice("preferred_language", "preferredMessageLanguage",
            { item("ar", "العربية"), item("en", "English"), item("fr", "Français"), item("ur", "اردو"),
                item("zh_CN", "中文") },
            QStringLiteral("ar")),
        textField("email", "email"), textField("nationality", "nationality"), multiline("address", "address"),
        multiline("notes", "notes"), textField("branch", "branch", true) };
    // Relies on branch being the last field; one added after it would receive "main" instead.
    fields.back().initial = QStringLiteral("main");
    co_await form(QStringLiteral("newClient"), std::move(fields), QStringLiteral("/clients"));
}

Task<> ModuleForms::newCase(std::optional<Json> client)
{
    std::vector<FieldSpec> fields { picker("client_id", "client", "clients", true) };
    if (client) {
        fields.back().initial = json::fieldText(*client, "id");
    }
    fields.push_back(textField("number", "number", true));
    fields.push_back(textField("file_number", "fileNumber"));
    // These fields sit between the file number and the court, and postCase works on their values
    // before sending.
    for (FieldSpec &field : case_deadline_panel::caseClassificationFields(state_.s())) {
        fields.push_back(std::move(field));
    }
    fields.push_back({ .key = QStringLiteral("court"),
        .label
        = inlineText(state_.s().isArabic(), "اسم المحكمة أو النيابة", "Court or prosecution office name"),
        .required = true });
    fields.push_back(textField("title", "title"));
    fields.push_back(textField("branch", "branch", true));
    // The user's own branch is proposed, and "main" when the user has none.
    const QString branch = json::fieldText(state_.session().user(), "branch");
    fields.back().initial = branch.isEmpty() ? QStringLiteral("main") : branch;
    if (state_.context().can(QStringLiteral("users.read"))) {
        fields.push_back(picker("assigned_lawyer_id", "lawyer", "users"));
    }
    ModuleFormOptions options;
    // postCase names its own endpoint, so the path given to form() below does not decide where the
    // case is sent.
    options.submit = [api = &state_.context().api()](url::QueryItems values, QString key) {
        return postCase(*api, std::move(values), std::move(key));
    };
    co_await form(QStringLiteral("newCase"), std::move(fields), QStringLiteral("/cases"), std::move(options));
}

Task<> ModuleForms::userCreate()
{
    std::vector<FieldSpec> fields { textField("name", "name", true), textField("email", "email", true),
        textField("password", "password", true),
        choice("role", "role",
            { item("OFFICE_OWNER", "OFFICE_OWNER"), item("LAWYER", "LAWYER"), item("SECRETARY", "SECRETARY"),
                item("HR", "HR"), item("FINANCE", "FINANCE") },
            QStringLiteral("LAWYER")),
        textField("branch", "branch", true) };
    // Index 2 is the password in the list above. A field inserted before it would be obscured in
    // its place and leave the password readable.
    fields[2].obscured = true;
    fields.back().initial = QStringLiteral("main");
    ModuleFormOptions options;
    options.sensitive = true;
    co_await form(QStringLiteral("newUser"), std::move(fields), QStringLiteral("/users"), std::move(options));
}

Task<> ModuleForms::messageCreate()
{
    std::vector<FieldSpec> fields { picker("case_id", "case", "cases", true),
        textField("recipient", "recipient", true),
        choice("channel", "channel", { item("sms", "sms"), item("email", "emailChannel") },
            QStringLiteral("email")),
        multiline("body", "body", true) };
    co_await form(QStringLiteral("send"), std::move(fields), QStringLiteral("/messages"));
}

Task<> ModuleForms::leaveRequest()
{
    std::vector<FieldSpec> fields { picker("employee_id", "employees", "hr/employees", true),
        textField("start_date", "startDate", true), textField("end_date", "endDate", true),
        multiline("notes", "notes") };
    // Indexes 1 and 2 are the start and end dates; reordering the list means changing these too.
    fields[1].date = true;
    fields[2].date = true;
    co_await form(QStringLiteral("leaveRequest"), std::move(fields), QStringLiteral("/hr/leaves"));
}

Task<> ModuleForms::broadcast()
{
    std::vector<FieldSpec> fields { multiline("title", "title", true), textField("branch", "branch") };
    co_await form(QStringLiteral("broadcast"), std::move(fields), QStringLiteral("/notifications/broadcast"));
}

Task<> ModuleForms::newTemplate()
{
    std::vector<FieldSpec> fields { textField("name", "name", true), multiline("body", "templateBody", true),
        choice("language", "language", { item("ar", "arabic"), item("en", "english") },
            state_.s().languageCode()) };
    co_await form(QStringLiteral("newTemplate"), std::move(fields), QStringLiteral("/zeziv/templates"));
}

Task<> ModuleForms::createBackup()
{
    ModuleFormOptions options;
    options.sensitive = true;
    // Goes through postBackup so that a 503 reaches the form as "backup_unavailable".
    options.submit = [api = &state_.context().api()](url::QueryItems values, QString key) {
        return postBackup(*api, std::move(values), std::move(key));
    };
    std::vector<FieldSpec> fields { textField("reason", "reason", true) };
    co_await form(
        QStringLiteral("manualBackup"), std::move(fields), QStringLiteral("/backups"), std::move(options));
}

Task<> ModuleForms::openTaskDistribution()
{
    const Json args { { "arabic", state_.s().isArabic() } };
    auto result = co_await state_.openPage(QStringLiteral("TaskDistribution"), args);
    // The type is tested first because get<bool>() throws on a value that is not a boolean, such
    // as null. Only a true answer leads to a reload.
    if (result.is_boolean() && result.get<bool>() && state_.shown()) {
        co_await state_.load(false);
    }
}

Task<> ModuleForms::newEmployee()
{
    // The page's answer is ignored, so closing it in any way reloads the list if the module is
    // still shown.
    co_await state_.openPage(QStringLiteral("registerStaff"), Json::object());
    if (state_.shown()) {
        co_await state_.load(false);
    }
}

} // namespace rarade
