/*
 * Keeps the list of maintenance requests and carries out the actions on them. load() reads the
 * list into requests_ and tells the page through changed(). Making a request and starting one
 * share their stages: gather the input, obtain a proof for an id and a scope hash, post, then act
 * on the answer. Since the page can go out of sight during a stage, those two look at shown()
 * before they go on. A failed post becomes a notice, and the actions that change a request end in
 * a fresh load.
 */
#include "app/office/maintenance_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/office/maintenance_history_page.h"
#include "app/office/maintenance_reads.h"
#include "app/office/maintenance_requests.h"
#include "app/office/maintenance_technical_panel.h"
#include "app/office/technical_scope.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

using maintenance::Buttons;

std::vector<RowValueSpec> requestValues(const Strings &strings, bool staffSide)
{
    using maintenance::localTimeOf;
    using maintenance::shownMember;
    // Turns a pointer to a member into a column: button(&Buttons::start) gives a function that
    // works out the buttons of a record for this side and returns only its start flag.
    const auto button = [staffSide](bool Buttons::*flag) {
        return [staffSide, flag](
                   const Json &record) { return QVariant(maintenance::buttonsFor(record, staffSide).*flag); };
    };
    return {
        { "id", [](const Json &record) { return QVariant(json::fieldText(record, "id")); } },
        { "staff",
            [](const Json &record) {
                const QVariant staff = shownMember("staff_identifier")(record);
                return staff.toString().isEmpty() ? shownMember("requester_user_id")(record) : staff;
            } },
        { "reason", shownMember("reason") },
        { "device", shownMember("target_device_id") },
        { "scopes",
            [strings](const Json &record) { return QVariant(maintenance::scopeLabels(strings, record)); } },
        { "status",
            [strings](const Json &record) { return QVariant(maintenance::stateText(strings, record)); } },
        { "created", localTimeOf("created_at") },
        { "started", localTimeOf("started_at") },
        { "expires", localTimeOf("expires_at") },
        { "review", button(&Buttons::review) },
        { "reject", button(&Buttons::reject) },
        { "diagnosticView", button(&Buttons::diagnosticView) },
        { "start", button(&Buttons::start) },
        { "startEnabled", button(&Buttons::startEnabled) },
        { "close", button(&Buttons::close) },
        { "cancelEnabled", button(&Buttons::cancelEnabled) },
    };
}

FieldSpec field(const char *key, const char *label, bool required = true)
{
    return { .key = QString::fromLatin1(key), .label = QString::fromLatin1(label), .required = required };
}

FieldSpec choice(const char *key, const char *label, url::QueryItems options, const char *initial)
{
    FieldSpec picker = field(key, label);
    picker.options = std::move(options);
    picker.initial = QString::fromLatin1(initial);
    return picker;
}

// The keys matter to prepare(): a scope's field is scope_ plus its code with the values true and
// false, and the other keys go into the request body under the same name. The initial 15 minutes
// lie within the 1 to 30 accepted there.
std::vector<FieldSpec> requestFields()
{
    url::QueryItems reasons;
    for (const maintenance::Reason &reason : maintenance::reasons) {
        reasons.push_back({ QString::fromLatin1(reason.code), QString::fromLatin1(reason.label) });
    }
    FieldSpec reason = field("reason", "reason");
    reason.multiline = true;
    FieldSpec minutes = field("duration_minutes", "maintenanceMinutes");
    minutes.number = true;
    minutes.integer = true;
    minutes.initial = QStringLiteral("15");
    std::vector<FieldSpec> fields { field("tenant_id", "officeId"), field("target_user_id", "targetUserId"),
        field("target_device_id", "targetDeviceId"), field("support_ticket_id", "maintenanceTicket", false),
        choice("reason_code", "problemCategory", std::move(reasons), maintenance::reasons.front().code),
        std::move(reason), std::move(minutes) };
    const url::QueryItems yesNo { { QStringLiteral("true"), QStringLiteral("true") },
        { QStringLiteral("false"), QStringLiteral("false") } };
    for (const maintenance::Scope &scope : maintenance::scopes) {
        // The joined key is a temporary that lives until the end of this statement; field() copies
        // it into a QString before that.
        fields.push_back(choice((std::string("scope_") + scope.code).c_str(), scope.label, yesNo,
            scope.initially ? "true" : "false"));
    }
    return fields;
}

// Gives input refused on this side the form of a 422 answer, so the form meets the same kind of
// error as from a request.
ApiFailure invalidInput()
{
    ApiFailure::Details details;
    details.status = 422;
    return ApiFailure(QStringLiteral("validateInput"), std::move(details));
}

// A member of the start answer as text, a number as written; none when missing or empty.
std::optional<QString> answerText(const Json &answer, std::string_view key)
{
    const Json *value = json::find(answer, key);
    if (!forms::isScalar(value) || value->is_boolean()) {
        return std::nullopt;
    }
    QString text = forms::textForm(value);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(std::move(text));
}

} // namespace

// The parameter context has been moved into the base by the time requests_ is made, so the strings
// are read through this->context().
MaintenanceController::MaintenanceController(
    PageContext context, bool staffSide, GovernanceSteps steps, QObject *parent)
    : PageController(std::move(context), parent)
    , staffSide_(staffSide)
    , steps_(std::move(steps))
    , requests_({}, requestValues(this->context().strings(), staffSide), this->context().strings())
{
}

void MaintenanceController::notice(const QString &text)
{
    if (shown()) {
        context().notice(host(), text);
    }
}

Task<> MaintenanceController::load()
{
    // Each load takes the next number. If load 2 starts while load 1 waits, load 1 wakes with 1
    // against 2 and leaves rows, error and loading flag to load 2.
    const quint64 generation = ++loadGeneration_;
    loading_ = true;
    error_.reset();
    requests_.clear();
    Q_EMIT changed();
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    Task<Json> read = context().api().get(QStringLiteral("/maintenance/requests"), std::move(options));
    auto loaded = co_await maintenance::readAnswer(context().strings(), std::move(read), true);
    // A newer load owns the page now. A page that went ended this load at its await; one hidden
    // under a pushed page still takes its answer.
    if (generation != loadGeneration_) {
        co_return;
    }
    if (loaded.answer) {
        requests_.reset(api::records(*loaded.answer));
    }
    error_ = std::move(loaded.failure);
    loading_ = false;
    Q_EMIT changed();
}

// Turns the form's values into the request body without sending it. Bad input throws before
// prepared_ and chosen_ are set, so a refused submit changes neither.
Task<> MaintenanceController::prepare(url::QueryItems values)
{
    QStringList chosen;
    Json body = Json::object();
    for (const auto &[key, value] : values) {
        if (!key.startsWith(u"scope_")) {
            body[json::toStd(key)] = json::toStd(value);
        }
    }
    // Walks the known scopes, not the form's values, so a key with an unknown code is ignored and
    // chosen keeps the table's order.
    for (const maintenance::Scope &scope : maintenance::scopes) {
        const QString key = QStringLiteral("scope_") + QLatin1String(scope.code);
        for (const auto &[name, value] : values) {
            if (name == key && value == u"true") {
                chosen << QLatin1String(scope.code);
            }
        }
    }
    bool whole = false;
    // A missing value reads as empty text, which toInt() refuses, as it does 7.5 or words; 15
    // passes, while 0 and 31 fall to the range check. The text in the body is then replaced by the
    // number.
    const int minutes = QString::fromStdString(body.value("duration_minutes", std::string())).toInt(&whole);
    if (chosen.isEmpty() || !whole || minutes < 1 || minutes > 30) {
        throw invalidInput();
    }
    body["duration_minutes"] = minutes;
    // The same id later goes into the proof and the body, so the two name one request.
    body["request_id"] = json::toStd(api::requestUuid());
    Json list = Json::array();
    for (const QString &code : chosen) {
        list.push_back(json::toStd(code));
    }
    body["scopes"] = std::move(list);
    prepared_ = std::move(body);
    chosen_ = std::move(chosen);
    co_return;
}

Task<> MaintenanceController::requestMaintenance()
{
    EditFormOptions options;
    options.sensitive = true;
    options.previewText = context().strings()(QStringLiteral("supportTechnicalOnly"));
    // Whatever an earlier form left must not be sent if this one closes without a submit.
    prepared_.reset();
    FormSubmit submit = [this](url::QueryItems values, QString) { return prepare(std::move(values)); };
    auto filled = co_await untilClosed(forms::editForm(host(), context(),
        QStringLiteral("requestMaintenance"), requestFields(), std::move(submit), std::move(options)));
    if (!filled || !prepared_ || !shown()) {
        co_return;
    }
    // Taken out before the next await, so that another form opened meanwhile cannot change the
    // body being sent.
    Json body = std::move(*prepared_);
    prepared_.reset();
    const QString requestId = json::textOr(body, "request_id");
    const QString scopeHash = technicalScopeHash(chosen_);
    const std::optional<QString> proof
        = co_await untilClosed(steps_.proof(host(), context(), QStringLiteral("maintenance_session:request"),
            requestId, scopeHash, std::optional<AbortSignal>(abortSignal())));
    if (!proof || !shown()) {
        co_return;
    }
    body["staff_mfa_proof_id"] = json::toStd(*proof);
    try {
        ApiClient::WriteOptions write;
        write.abort = abortSignal();
        write.key = api::requestKey();
        co_await context().api().post(
            QStringLiteral("/maintenance/requests"), std::move(body), std::move(write));
    } catch (const ApiFailure &error) {
        notice(forms::failureText(context().strings(), error));
        co_return;
    }
    notice(context().strings()(QStringLiteral("maintenanceAwaitingOwner")));
    co_await load();
}

Task<> MaintenanceController::start(Json request)
{
    const std::optional<QString> scopeHash = json::text(request, "scope_hash");
    // Without a scope hash there is nothing to tie a proof to, so a notice takes the place of the
    // start.
    if (!scopeHash) {
        notice(context().strings()(QStringLiteral("allOwnerApprovalsRequired")));
        co_return;
    }
    const QString id = json::fieldText(request, "id");
    QString path;
    try {
        // One segment: an id the path cannot hold is refused before any proof is asked.
        path = api::path({ "maintenance", "requests", api::Id { id }, "start" });
    } catch (const ApiFailure &error) {
        notice(forms::failureText(context().strings(), error));
        co_return;
    }
    const std::optional<QString> proof
        = co_await untilClosed(steps_.proof(host(), context(), QStringLiteral("maintenance_session:session"),
            id, *scopeHash, std::optional<AbortSignal>(abortSignal())));
    if (!proof || !shown()) {
        co_return;
    }
    QString sessionId;
    QString token;
    try {
        Json body = Json::object();
        body["staff_mfa_proof_id"] = json::toStd(*proof);
        ApiClient::WriteOptions write;
        write.abort = abortSignal();
        write.key = api::requestKey();
        const Json answer = co_await context().api().post(path, std::move(body), std::move(write));
        // The answer may name its members in two ways: maintenance_token goes before
        // session_token, and session_id before id. An empty first choice counts as missing and
        // falls through to the second.
        const std::optional<QString> maintenanceToken = answerText(answer, "maintenance_token")
            ? answerText(answer, "maintenance_token")
            : answerText(answer, "session_token");
        const std::optional<QString> session
            = answerText(answer, "session_id") ? answerText(answer, "session_id") : answerText(answer, "id");
        if (!answer.is_object() || !maintenanceToken || !session) {
            // Thrown inside the try, so an answer without a token or session ends in the same
            // notice as a failed post.
            throw ApiFailure::invalidResponse();
        }
        token = *maintenanceToken;
        sessionId = *session;
    } catch (const ApiFailure &error) {
        notice(forms::failureText(context().strings(), error));
        co_return;
    }
    // The page can have been hidden while the post ran; no panel is then pushed over whatever is
    // shown instead.
    if (!shown()) {
        co_return;
    }
    auto *panel = new MaintenanceTechnicalPanel(context(), steps_, request, sessionId, token, *proof);
    co_await untilClosed(context().pushPage(QString(), panel));
    co_await load();
}

// The common path of reject, close, cancel and the end of a diagnostic view. action is a bare
// pointer held by a coroutine, so its text must outlive the task; the callers below pass literals.
Task<> MaintenanceController::endWith(Json request, const char *action)
{
    const QString id = json::fieldText(request, "id");
    try {
        const QString path = api::path({ "maintenance", "requests", api::Id { id }, action });
        ApiClient::WriteOptions write;
        write.abort = abortSignal();
        write.key = api::requestKey();
        co_await context().api().post(path, Json::object(), std::move(write));
    } catch (const ApiFailure &error) {
        notice(forms::failureText(context().strings(), error));
        co_return;
    }
    co_await load();
}

// Only these two words lead to a post; another action does nothing, so the caller's text never
// becomes part of the path.
Task<> MaintenanceController::conclude(Json request, QString action)
{
    if (action == u"reject") {
        co_await endWith(std::move(request), "reject");
    } else if (action == u"close") {
        co_await endWith(std::move(request), "close");
    }
}

Task<> MaintenanceController::cancel(Json request)
{
    co_await endWith(std::move(request), "cancel");
}

Task<> MaintenanceController::endDiagnosticView(Json request)
{
    co_await endWith(std::move(request), "diagnostic-view-cancel");
}

// The consent comes from screen_consent_id for a diagnostic view and from consent_id otherwise.
// The outcome of the step is not looked at: the list is read again whether or not consent was
// given.
Task<> MaintenanceController::review(Json request, bool diagnosticView)
{
    const QString consent
        = forms::textForm(json::find(request, diagnosticView ? "screen_consent_id" : "consent_id"));
    co_await untilClosed(
        steps_.reviewConsent(host(), context(), consent, std::optional<AbortSignal>(abortSignal())));
    co_await load();
}

// Unlike the actions above, this reads nothing again when the page closes; the history page is
// given only the request's id.
Task<> MaintenanceController::history(Json request)
{
    auto *page = new MaintenanceHistoryPage(context(), json::fieldText(request, "id"));
    co_await untilClosed(context().pushPage(QString(), page));
}

} // namespace rarade

#include "moc_maintenance_controller.cpp"
