/*
 * Loads the support page's data and carries out its actions through the API client. loadNow()
 * takes a new generation number, empties the old state and awaits fetch(), which gathers the
 * answers in locals and stores them together at the end. When a newer load has raised the number,
 * the older one stops at its next check instead of overwriting newer data. Entry points called by
 * the page start a coroutine through run(). Filing, approving and delegating open a form whose
 * submit function sends the write, and a reload follows. The support_center functions supply code
 * lists and pure conversions.
 */
#include "app/support_desk/support_center_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/support_desk/support_ticket_dialog.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_count.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace rarade {

namespace support_center {

// The codes are sent as filter values and also serve as catalog keys for their labels, so a
// changed spelling affects both. Their order is the order in the drop-down. The list is built on
// the first call and shared afterwards.
const QStringList &states()
{
    static const QStringList codes { QStringLiteral("NEW"), QStringLiteral("TRIAGED"),
        QStringLiteral("DIAGNOSING"), QStringLiteral("AWAITING_USER"), QStringLiteral("ESCALATED"),
        QStringLiteral("RESOLVED"), QStringLiteral("CLOSED") };
    return codes;
}

const QStringList &priorities()
{
    static const QStringList codes { QStringLiteral("P0"), QStringLiteral("P1"), QStringLiteral("P2"),
        QStringLiteral("P3") };
    return codes;
}

const QStringList &categories()
{
    static const QStringList codes { QStringLiteral("upload"), QStringLiteral("network"),
        QStringLiteral("device"), QStringLiteral("server"), QStringLiteral("sync"), QStringLiteral("account"),
        QStringLiteral("general") };
    return codes;
}

// Offered as the choices of the action_code field in the knowledge form, whose initial value must
// be one of them.
const QStringList &actionCodes()
{
    static const QStringList codes { QStringLiteral("RETRY_AFTER_CONNECTION"), QStringLiteral("RELOGIN"),
        QStringLiteral("CHECK_PENDING_UPLOADS"), QStringLiteral("CONTACT_SUPPORT"),
        QStringLiteral("WAIT_FOR_SERVICE") };
    return codes;
}

// Lower-casing lets both spellings of a code reach the same label: "GENERAL", which the knowledge
// form starts with, and "general" from the ticket form both give supportCategory_general.
QString categoryKey(const QString &code)
{
    return QStringLiteral("supportCategory_") + code.toLower();
}

// Turns one metric into text by its JSON type. A missing or null value reads as unavailable and
// not as zero. A fraction is shortened to one decimal, so 12.34 becomes 12.3; a string is taken as
// it is, and the rest, such as the integer 7, appears in its JSON form.
QString metricText(const Strings &strings, const Json *value)
{
    if (value == nullptr || value->is_null()) {
        return strings(QStringLiteral("UNAVAILABLE"));
    }
    if (value->is_number_float()) {
        return QString::number(value->get<double>(), 'f', 1);
    }
    if (value->is_string()) {
        return json::fromStd(value->get<std::string>());
    }
    return QString::fromUtf8(json::compact(*value));
}

// Reads a total of whatever numeric type as a signed 64-bit count, cutting fractions and clamping
// what does not fit: 41.9 gives 41, and 1e30 gives the largest qint64. A value that is not a
// number gives nullopt, which fetch() treats as an invalid response.
std::optional<qint64> cutTotal(const Json &value)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    if (!value.is_number()) {
        return std::nullopt;
    }
    // This test must come before is_number_integer(), which is true for unsigned values as well.
    // In the other order, a number above the signed limit would be converted without the clamp.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number > std::uint64_t(most) ? most : qint64(number);
    }
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    // Casting a double beyond the 64-bit range is undefined: such totals count as the limit.
    const double number = std::trunc(value.get<double>());
    // As a double this literal rounds up to 2 to the power of 63, one more than the largest
    // qint64. The comparison therefore has to include equality, or exactly that value would reach
    // the cast.
    if (number >= 9223372036854775807.0) {
        return most;
    }
    if (number <= -9223372036854775807.0) {
        return std::numeric_limits<qint64>::min();
    }
    return qint64(number);
}

// Joins the three labels with middle dots. A ticket without a status counts as NEW and one without
// a priority as P2, so {"priority":"P1","category":"sync"} yields the labels of NEW, P1 and
// supportCategory_sync.
QString ticketLabels(const Strings &strings, const Json &ticket)
{
    const QString status = json::text(ticket, "status").value_or(QStringLiteral("NEW"));
    const QString priority = json::text(ticket, "priority").value_or(QStringLiteral("P2"));
    const QString category = json::text(ticket, "category").value_or(QString());
    return strings(status) + QStringLiteral(" · ") + strings(priority) + QStringLiteral(" · ")
        + strings(categoryKey(category));
}

} // namespace support_center

namespace {

using support_center::categoryKey;

// Returns the first match, or an empty string when the form has no such field.
QString valueOf(const url::QueryItems &values, const char *key)
{
    for (const auto &[name, value] : values) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return {};
}

// Every form value is sent as a JSON string, numbers included. If a name occurs twice, the later
// value replaces the earlier one.
Json bodyOf(const url::QueryItems &values)
{
    Json body = Json::object();
    for (const auto &[name, value] : values) {
        body[json::toStd(name)] = json::toStd(value);
    }
    return body;
}

// Each code labelled by its own catalog key, or a category's.
url::QueryItems optionsOf(const QStringList &codes, bool categoryLabels = false)
{
    // Each pair holds the value to submit and then the key of its label.
    url::QueryItems options;
    for (const QString &code : codes) {
        options.emplace_back(code, categoryLabels ? categoryKey(code) : code);
    }
    return options;
}

FieldSpec field(const char *key, const char *label, bool required = true)
{
    return FieldSpec {
        .key = QString::fromLatin1(key), .label = QString::fromLatin1(label), .required = required
    };
}

// The parameters, apart from the client, are taken by value because a coroutine goes on after the
// submit function that called it has returned; references to that function's locals would dangle
// at the first wait. The client is held by reference and must outlive the request.
Task<> postTicket(ApiClient &api, url::QueryItems values, QString kind, QString key, AbortSignal abort)
{
    Json body = bodyOf(values);
    // Written after the form fields, so the kind chosen by the button wins over a field of the
    // same name.
    body["kind"] = json::toStd(kind);
    ApiClient::WriteOptions options;
    // The form's key travels with the write, unlike in writeUnkeyed() below.
    options.key = std::move(key);
    options.abort = std::move(abort);
    co_await api.post(QStringLiteral("/support/tickets"), std::move(body), std::move(options));
}

// Knowledge and delegation writes go without the form's key: the client gives each its own.
Task<Json> writeUnkeyed(ApiClient &api, QString method, QString path, Json body, AbortSignal abort)
{
    ApiClient::WriteOptions options;
    options.abort = std::move(abort);
    co_return co_await api.write(std::move(method), std::move(path), std::move(body), std::move(options));
}

// A submit task returns no value, so the new article's id goes back through the shared pointer,
// which the form's submit function and addKnowledgeNow() both hold.
Task<> postArticle(
    ApiClient &api, url::QueryItems values, std::shared_ptr<std::optional<QString>> id, AbortSignal abort)
{
    const Json answer = co_await writeUnkeyed(
        api, QStringLiteral("POST"), QStringLiteral("/support/admin/knowledge"), bodyOf(values), abort);
    // An answer without a usable id is not an error, since the write itself went through. The
    // pointer then stays empty and no approval is offered.
    const Json *given = answer.is_object() ? json::find(answer, "id") : nullptr;
    if (forms::isScalar(given)) {
        *id = forms::textForm(given);
    }
}

Task<> postApproval(ApiClient &api, QString id, AbortSignal abort)
{
    // A refused id fails here, inside the form, before anything is sent.
    QString path = api::path({ "support", "admin", "knowledge", api::Id { id }, "approve" });
    co_await writeUnkeyed(api, QStringLiteral("POST"), std::move(path), Json::object(), std::move(abort));
}

Task<> postGrant(ApiClient &api, url::QueryItems values, AbortSignal abort)
{
    co_await writeUnkeyed(api, QStringLiteral("POST"), QStringLiteral("/support/admin/grants"),
        bodyOf(values), std::move(abort));
}

// The id goes into the path and the reason into the body of the DELETE; other form values are not
// passed on.
Task<> deleteGrant(ApiClient &api, QString id, url::QueryItems values, AbortSignal abort)
{
    QString path = api::path({ "support", "admin", "grants", api::Id { id } });
    Json body = Json::object();
    body["reason"] = json::toStd(valueOf(values, "reason"));
    co_await writeUnkeyed(api, QStringLiteral("DELETE"), std::move(path), std::move(body), std::move(abort));
}

// For text shown on one line: the cut is made at lineLength, while cutText() below leaves the
// limit to the default of text_cut::shown().
QVariant cutLine(const Json &record, const char *key)
{
    return text_cut::shown(forms::textForm(json::find(record, key)), text_cut::lineLength);
}

QVariant cutText(const Json &record, const char *key)
{
    return text_cut::shown(forms::textForm(json::find(record, key)));
}

} // namespace

// Builds the four list models the page reads. In each, the first list holds the columns reached
// with cell(i, 0), and the second the named values reached with value(i, "id") and the like. Those
// names are an agreement with the page, so renaming one here means changing its reader there.
SupportCenterController::SupportCenterController(
    PageContext context, bool central, SupportCenterOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , central_(central)
    , options_(std::move(options))
    , access_(Json::object())
{
    // Goes through this->context() because the parameter of the same name has been moved into the
    // base class and must not be read any more.
    const Strings &strings = this->context().strings();
    const bool arabic = strings.isArabic();
    tickets_ = new RecordListModel(
        { { .key = "subject", .format = [](const Json &ticket) { return cutLine(ticket, "subject"); } } },
        { { "id", [](const Json &ticket) -> QVariant { return json::fieldText(ticket, "id"); } },
            { "labels",
                [strings](const Json &ticket) -> QVariant {
                    // The formatters outlive this constructor, so they capture strings by value
                    // and not the local reference.
                    return support_center::ticketLabels(strings, ticket);
                } } },
        strings, this);
    solutions_ = new RecordListModel(
        { { .key = "title", .format = [](const Json &article) { return cutLine(article, "title"); } } },
        { { "reply",
            [arabic](const Json &article) -> QVariant {
                // The language is fixed when the controller is built; the reply in the other
                // language is not used as a substitute.
                return cutText(article, arabic ? "response_ar" : "response_en");
            } } },
        strings, this);
    reviews_ = new RecordListModel(
        { { .key = "title", .format = [](const Json &article) { return cutLine(article, "title"); } } },
        { { "id", [](const Json &article) -> QVariant { return json::fieldText(article, "id"); } },
            { "arabic", [](const Json &article) { return cutText(article, "response_ar"); } },
            { "english", [](const Json &article) { return cutText(article, "response_en"); } },
            { "cause",
                [strings](const Json &article) -> QVariant {
                    return strings(QStringLiteral("requiredCause")) + QStringLiteral(": ")
                        + cutLine(article, "required_cause").toString();
                } },
            { "action",
                [strings](const Json &article) -> QVariant {
                    // The code is its own catalog key.
                    const QString action
                        = json::text(article, "action_code").value_or(QStringLiteral("CONTACT_SUPPORT"));
                    return strings(QStringLiteral("suggestedAction")) + QStringLiteral(": ")
                        + strings(action);
                } } },
        strings, this);
    grants_ = new RecordListModel(
        { { .key = "title",
            .format = [strings](const Json &grant) -> QVariant {
                const QString role = forms::textForm(json::find(grant, "support_role"));
                return strings(role) + QStringLiteral(" · ") + cutLine(grant, "user_id").toString();
            } } },
        { { "id", [](const Json &grant) -> QVariant { return json::fieldText(grant, "id"); } },
            { "scope",
                [strings](const Json &grant) -> QVariant {
                    // A missing or null tenant means that the delegation is not limited to one, so
                    // it reads "all" instead of staying blank.
                    const Json *scope = json::find(grant, "scope_tenant_id");
                    const QString shown = scope == nullptr || scope->is_null()
                        ? strings(QStringLiteral("all"))
                        : cutLine(grant, "scope_tenant_id").toString();
                    return strings(QStringLiteral("supportTenantScope")) + QStringLiteral(": ") + shown;
                } },
            { "revoked",
                [](const Json &grant) -> QVariant {
                    // What counts is that revoked_at is present and not null; its value is not
                    // looked at.
                    const Json *revoked = json::find(grant, "revoked_at");
                    return revoked != nullptr && !revoked->is_null();
                } } },
        strings, this);
}

// A missing flag counts as no. access_ is an empty object before and during a load, so every
// permission is denied until the answer is stored.
bool SupportCenterController::allows(const char *flag) const
{
    return json::boolean(access_, flag) == true;
}

int SupportCenterController::pages() const
{
    return pageCount(total_, support_center::pageSize);
}

// Describes the ticket page to request. The search text is always sent, even when empty, while a
// filter is added just when it is set. On page 2 of a user's own tickets with priority P1 the
// items are scope=mine, an empty q, page=2, the page size and priority=P1.
url::QueryItems SupportCenterController::ticketQuery() const
{
    url::QueryItems query { { QStringLiteral("scope"),
                                central_ ? QStringLiteral("central") : QStringLiteral("mine") },
        { QStringLiteral("q"), search_.trimmed() }, { QStringLiteral("page"), QString::number(page_) },
        { QStringLiteral("page_size"), QString::number(support_center::pageSize) } };
    // Pointers to the members pair each filter with its query name, so one loop serves the three
    // without copying them.
    const std::pair<const char *, const std::optional<QString> *> filters[]
        = { { "status", &status_ }, { "priority", &priority_ }, { "category", &category_ } };
    for (const auto &[key, code] : filters) {
        if (*code) {
            query.emplace_back(QString::fromLatin1(key), **code);
        }
    }
    return query;
}

// Called on every show of the page, but loads just once; later loads come from the refresh button,
// a filter, the search, the pager or an action.
void SupportCenterController::start()
{
    if (!started_) {
        started_ = true;
        load();
    }
}

void SupportCenterController::load()
{
    run(loadNow());
}

// A changed search or filter can leave fewer pages than before, so page 5 of the old result may
// not exist in the new one. page_ is set first because the load reads it when it builds its query.
void SupportCenterController::firstPageLoad()
{
    page_ = 1;
    load();
}

void SupportCenterController::submitSearch()
{
    firstPageLoad();
}

// Passing nullopt removes the filter. The other filters and the search text are kept, so they
// combine.
void SupportCenterController::setStatusFilter(std::optional<QString> code)
{
    status_ = std::move(code);
    firstPageLoad();
}

void SupportCenterController::setPriorityFilter(std::optional<QString> code)
{
    priority_ = std::move(code);
    firstPageLoad();
}

void SupportCenterController::setCategoryFilter(std::optional<QString> code)
{
    category_ = std::move(code);
    firstPageLoad();
}

// The test here repeats what the pager's buttons show, so a call that arrives at the first page
// neither lowers page_ nor loads.
void SupportCenterController::previousPage()
{
    if (previousAllowed()) {
        --page_;
        load();
    }
}

void SupportCenterController::nextPage()
{
    if (nextAllowed()) {
        ++page_;
        load();
    }
}

// Drops what the last load brought, including the permissions and the health result, so that
// nothing old is shown or allowed while the new load runs. The page number, the filters and the
// search text stay, because they describe what to load. It emits nothing; loadNow() does that.
void SupportCenterController::reset()
{
    loading_ = true;
    error_.clear();
    access_ = Json::object();
    metrics_.clear();
    chips_.reset();
    health_.reset();
    total_ = 0;
    reports_.clear();
    tickets_->clear();
    solutions_->clear();
    reviews_->clear();
    grants_->clear();
}

// A plain GET tied to the page's abort signal, for reads that need no query.
Task<Json> SupportCenterController::read(QString path)
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    co_return co_await context().api().get(std::move(path), std::move(options));
}

// One complete load, also awaited directly by the actions that reload after a write. It ends at
// once when the page is no longer shown.
Task<> SupportCenterController::loadNow()
{
    if (!shown()) {
        co_return;
    }
    // Takes the number that marks this load as the latest. If load 4 is still waiting when load 5
    // starts, the checks with 4 fail from then on, and its late answer or error is dropped.
    const int generation = ++generation_;
    // The query is fixed before the first wait, so a filter changed during the load does not alter
    // a request half way.
    url::QueryItems query = ticketQuery();
    reset();
    // The first signal clears the cards and the second shows the loading state, both before the
    // first request goes out.
    Q_EMIT contentChanged();
    Q_EMIT changed();
    try {
        co_await fetch(generation, std::move(query));
    } catch (const ApiFailure &failure) {
        // An outdated load must not put its error over the newer one's result.
        if (current(generation)) {
            error_ = forms::failureText(context().strings(), failure);
        }
    }
    // loading_ is cleared just by the latest load; an older one that did so would hide the busy
    // bar while the newer is still running.
    if (current(generation)) {
        loading_ = false;
        Q_EMIT changed();
    }
}

// Sends its requests one after another and checks the generation after each wait. The answers stay
// in locals until the last has arrived, so a failure half way leaves the members as reset() left
// them, never a mix of new and missing parts.
Task<> SupportCenterController::fetch(int generation, url::QueryItems query)
{
    Json access = co_await read(QStringLiteral("/support/access"));
    if (!current(generation)) {
        co_return;
    }
    if (!access.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    // Asks the local answer and not allows(), because access_ is still empty at this point.
    const auto granted = [&access](const char *flag) { return json::boolean(access, flag) == true; };
    // Without can_manage the central page stops here with the same kind of failure as a 403
    // answer, and the queue is not requested.
    if (central_ && !granted("can_manage")) {
        throw ApiFailure(QStringLiteral("forbidden"), ApiFailure::Details { .status = 403 });
    }

    ApiClient::GetOptions ticketOptions;
    ticketOptions.query = std::move(query);
    ticketOptions.abort = abortSignal();
    Json tickets = co_await context().api().get(QStringLiteral("/support/tickets"), std::move(ticketOptions));
    if (!current(generation)) {
        co_return;
    }
    if (!tickets.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    const Json *total = json::find(tickets, "total");
    // A missing total counts as 0, but one that is present and not a number makes the whole
    // response invalid.
    std::optional<qint64> counted = total ? support_center::cutTotal(*total) : std::optional<qint64>(0);
    if (!counted) {
        throw ApiFailure::invalidResponse();
    }
    std::vector<Json> ticketRecords = api::records(tickets);

    Json knowledge = co_await read(QStringLiteral("/support/knowledge"));
    if (!current(generation)) {
        co_return;
    }
    std::vector<Json> solutionRecords = api::records(knowledge);

    Json reports = co_await read(QStringLiteral("/diagnostics/reports"));
    if (!current(generation)) {
        co_return;
    }
    std::vector<Json> reportRecords = api::records(reports);

    // Stays an empty object on the non-central page, and the steps below then produce neither
    // tiles nor chips.
    Json metrics = Json::object();
    if (central_) {
        Json answer = co_await read(QStringLiteral("/support/admin/metrics"));
        if (!current(generation)) {
            co_return;
        }
        if (!answer.is_object()) {
            throw ApiFailure::invalidResponse();
        }
        metrics = std::move(answer);
    }

    std::vector<Json> reviewRecords;
    // Requested just with the matching permission. Without it the list stays empty, and the page
    // hides the section for that reason.
    if (central_ && granted("can_knowledge_manage")) {
        Json answer = co_await read(QStringLiteral("/support/admin/knowledge"));
        if (!current(generation)) {
            co_return;
        }
        for (Json &article : api::records(answer)) {
            // An article without an approved flag counts as not approved and is listed for review;
            // just an explicit true leaves it out.
            if (json::boolean(article, "approved") != true) {
                reviewRecords.push_back(std::move(article));
            }
        }
    }

    std::vector<Json> grantRecords;
    if (central_ && granted("can_delegate")) {
        Json answer = co_await read(QStringLiteral("/support/admin/grants"));
        if (!current(generation)) {
            co_return;
        }
        grantRecords = api::records(answer);
    }

    const Strings &strings = context().strings();
    // From here to the end there is no further wait, so no other load can come in between and the
    // page sees the new state as a whole.
    access_ = std::move(access);
    total_ = *counted;
    metrics_.clear();
    if (!metrics.empty()) {
        // The order of the keys decides the order of the tiles and, by position, their icons on
        // the page. The label comes from a prefixed key, so "open" is looked up as
        // supportMetric_open.
        for (const char *key : { "new", "open", "resolved", "closed", "critical_sample", "overdue_sample",
                 "average_response_seconds", "average_resolution_seconds" }) {
            const QString name = QString::fromLatin1(key);
            const QString label = QStringLiteral("supportMetric_") + name;
            metrics_.push_back({ name, strings(label),
                text_cut::shown(
                    support_center::metricText(strings, json::find(metrics, key)), text_cut::lineLength) });
        }
    }
    chips_.reset();
    // The chips are set just when the counts came as an object; otherwise they stay without a
    // value, which the page tells apart from an empty list.
    if (const Json *counts = json::find(metrics, "category_counts"); counts && counts->is_object()) {
        QStringList chips;
        for (const auto &[code, count] : counts->items()) {
            chips << text_cut::shown(
                strings(categoryKey(json::fromStd(code))) + QStringLiteral(": ") + forms::textForm(&count),
                text_cut::lineLength);
        }
        chips_ = std::move(chips);
    }
    reports_ = std::move(reportRecords);
    tickets_->reset(std::move(ticketRecords));
    solutions_->reset(std::move(solutionRecords));
    reviews_->reset(std::move(reviewRecords));
    grants_->reset(std::move(grantRecords));
    // Sent while loading_ is still true, so the new cards are built hidden; loadNow() then clears
    // the flag and its changed signal reveals them.
    Q_EMIT contentChanged();
}

void SupportCenterController::create(const QString &kind)
{
    run(createNow(kind));
}

// Opens the ticket form and files what was entered. Complaint and suggestion differ in the title
// and in the kind sent; the fields are the same.
Task<> SupportCenterController::createNow(QString kind)
{
    const PageContext context = this->context();
    // The lines below address the fields by position, so a field inserted here shifts the indexes
    // they use.
    std::vector<FieldSpec> fields { field("subject", "supportSubject"), field("category", "problemCategory"),
        field("description", "supportDescription") };
    fields[1].options = optionsOf(support_center::categories(), true);
    fields[1].initial = QStringLiteral("general");
    fields[2].multiline = true;
    // The form calls this function later, so it captures its own copies of the kind and the abort
    // signal and a pointer to the client, not references to this coroutine's locals.
    FormSubmit submit
        = [api = &context.api(), abort = abortSignal(), kind](url::QueryItems values, QString key) {
              return postTicket(*api, std::move(values), kind, std::move(key), abort);
          };
    const QString title = kind == QLatin1String("suggestion") ? QStringLiteral("newSuggestion")
                                                              : QStringLiteral("newComplaint");
    const auto filed
        = co_await untilClosed(forms::editForm(host(), context, title, std::move(fields), std::move(submit)));
    // No value means the form was closed without filing. The page may also have gone while the
    // form was open, and then there is nothing left to notify or reload.
    if (!filed || !shown()) {
        co_return;
    }
    context.notice(host(), context.strings()(QStringLiteral("ticketSubmitted")));
    co_await loadNow();
}

// The coroutine takes its own copy of the id. The caller's string lives in the handler of a ticket
// card, and a rebuild during the wait can remove that card.
void SupportCenterController::openTicket(const QString &id)
{
    run(openTicketNow(id));
}

Task<> SupportCenterController::openTicketNow(QString id)
{
    // The dialog's own connection test: this page's run, linked to the ticket. The dialog is opened
    // over the page and goes with it.
    DiagnoseTicket diagnose = [this](QString ticketId) { return diagnoseNow(std::move(ticketId)); };
    // An opener given in the options replaces the built-in dialog; both receive the same diagnose
    // function and are awaited in the same way.
    if (options_.openTicket) {
        Task<> opened = options_.openTicket(id, std::move(diagnose));
        co_await untilClosed(std::move(opened));
    } else {
        SupportTicketOptions ticket;
        ticket.diagnose = std::move(diagnose);
        Task<> opened = openSupportTicket(host(), context(), std::move(id), std::move(ticket));
        co_await untilClosed(std::move(opened));
    }
    // Reloads whatever happened in the dialog, since it reports no result here that would tell
    // whether the ticket changed.
    if (shown()) {
        co_await loadNow();
    }
}

// Pushes the page by its registered name, with the arguments packed as JSON. Nothing is reloaded
// on return.
void SupportCenterController::openMaintenance(const QString &title)
{
    PageArgs args = Json::object();
    args["staff_side"] = true;
    args["title"] = json::toStd(title);
    run(untilPopped(context().navigator().pushNamed(QStringLiteral("MaintenancePage"), std::move(args))));
}

void SupportCenterController::addKnowledge()
{
    run(addKnowledgeNow());
}

// Runs in two steps: the first form writes the article, and a second one offers to approve it at
// once. Closing the second does not undo the first; the article then waits under review.
Task<> SupportCenterController::addKnowledgeNow()
{
    const PageContext context = this->context();
    std::vector<FieldSpec> fields { field("title", "supportSubject"), field("category", "problemCategory"),
        field("response_ar", "approvedReplyArabic"), field("response_en", "approvedReplyEnglish"),
        field("required_cause", "requiredCause"), field("action_code", "suggestedAction") };
    // The category is a free text field here, with a starting value but no options, unlike in the
    // ticket form.
    fields[1].initial = QStringLiteral("GENERAL");
    fields[2].multiline = true;
    fields[3].multiline = true;
    fields[4].initial = QStringLiteral("UNKNOWN");
    fields[5].options = optionsOf(support_center::actionCodes());
    fields[5].initial = QStringLiteral("CONTACT_SUPPORT");
    // Shared because the submit function and this coroutine both need it: the one fills it in, the
    // other reads it after the form has closed.
    auto id = std::make_shared<std::optional<QString>>();
    // The second parameter, the form's key, is left unnamed because this write does not use it.
    FormSubmit submit = [api = &context.api(), abort = abortSignal(), id](url::QueryItems values, QString) {
        return postArticle(*api, std::move(values), id, abort);
    };
    const auto written = co_await untilClosed(forms::editForm(
        host(), context, QStringLiteral("newKnowledge"), std::move(fields), std::move(submit)));
    // Besides a cancelled form or a closed page, a missing id ends the method too, as there would
    // be nothing to approve.
    if (!written || !shown() || !*id) {
        co_return;
    }
    // Confirmed or not, the new article shows under review after the reload.
    co_await confirmApproval(**id);
    if (shown()) {
        co_await loadNow();
    }
}

// Shared by approving, delegating and revoking, which set the sensitive option. It returns true
// when the form closed with values; an empty list of values also counts, which is how a form
// without fields can confirm.
Task<bool> SupportCenterController::sensitiveForm(
    QString title, std::vector<FieldSpec> fields, FormSubmit submit)
{
    EditFormOptions options;
    options.sensitive = true;
    const auto values = co_await untilClosed(forms::editForm(
        host(), context(), std::move(title), std::move(fields), std::move(submit), std::move(options)));
    co_return values.has_value();
}

void SupportCenterController::approveArticle(const QString &id)
{
    run(approveNow(id));
}

// Returns whether the approval went through and leaves the reload to the caller, because the two
// callers differ: approveNow() reloads on success, addKnowledgeNow() in either case.
Task<bool> SupportCenterController::confirmApproval(QString id)
{
    const PageContext context = this->context();
    FormSubmit submit = [api = &context.api(), abort = abortSignal(), id](
                            url::QueryItems, QString) { return postApproval(*api, id, abort); };
    // A bare confirmation.
    std::vector<FieldSpec> noFields;
    co_return co_await sensitiveForm(
        QStringLiteral("approveKnowledge"), std::move(noFields), std::move(submit));
}

// A declined confirmation changes nothing on the server, so it causes no reload.
Task<> SupportCenterController::approveNow(QString id)
{
    const bool confirmed = co_await confirmApproval(std::move(id));
    if (confirmed && shown()) {
        co_await loadNow();
    }
}

void SupportCenterController::grant()
{
    run(grantNow());
}

// Delegates a support role to a user. The tenant is the one optional field, and the role is
// limited to the two codes offered below.
Task<> SupportCenterController::grantNow()
{
    const PageContext context = this->context();
    std::vector<FieldSpec> fields { field("user_id", "supportUserId"),
        field("scope_tenant_id", "supportTenantScope", false), field("support_role", "supportRole"),
        field("reason", "reason") };
    // These codes double as label keys; the delegation cards translate support_role through the
    // same catalog entries.
    fields[2].options = optionsOf({ QStringLiteral("SUPPORT_ADMIN"), QStringLiteral("SUPPORT_AGENT") });
    fields[3].multiline = true;
    FormSubmit submit = [api = &context.api(), abort = abortSignal()](url::QueryItems values, QString) {
        return postGrant(*api, std::move(values), abort);
    };
    const bool granted
        = co_await sensitiveForm(QStringLiteral("delegateSupport"), std::move(fields), std::move(submit));
    if (!granted || !shown()) {
        co_return;
    }
    context.notice(host(), context.strings()(QStringLiteral("saved")));
    co_await loadNow();
}

void SupportCenterController::revokeGrant(const QString &id)
{
    run(revokeNow(id));
}

// Asks for a reason, which the sensitive form requires, and sends it with the deletion. After
// success the reload shows the delegation as the server now reports it; a cancelled form leaves
// the page as it is.
Task<> SupportCenterController::revokeNow(QString id)
{
    const PageContext context = this->context();
    std::vector<FieldSpec> fields { field("reason", "reason") };
    fields[0].multiline = true;
    FormSubmit submit = [api = &context.api(), abort = abortSignal(), id](url::QueryItems values, QString) {
        return deleteGrant(*api, id, std::move(values), abort);
    };
    const bool revoked
        = co_await sensitiveForm(QStringLiteral("revokeSupport"), std::move(fields), std::move(submit));
    if (revoked && shown()) {
        co_await loadNow();
    }
}

} // namespace rarade

#include "moc_support_center_controller.cpp"
