#include "app/modules/module_keys.h"
#include "app/modules/module_page_state.h"
#include "app/modules/panel_load_graph.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"

#include <QSet>
#include <QThreadPool>

// The module page's reads per module: the list (with the panels of the dashboard and finance),
// then what the module reads besides it. Each read after the list ends the load as soon as it is
// no longer current.
namespace rarade {

namespace {

bool is(const QString &module, const char *key)
{
    return module == QLatin1String(key);
}

// The list answer with these items in place of its own, and its records again.
void replaceItems(Json &data, std::vector<Json> &records, Json items)
{
    if (data.is_object()) {
        data["items"] = std::move(items);
    } else {
        data = std::move(items);
    }
    records = api::records(data);
}

// A list answer's items (the answer itself when it is a list), to cut in place; null when it holds
// no list: items that are no list are left for api::records to refuse.
Json *itemsOf(Json &answer)
{
    Json *items = answer.is_object() ? json::findMutable(answer, "items") : &answer;
    return items && items->is_array() ? items : nullptr;
}

// A page shows its page size of a list: a server that sends more than the page asked for must not
// make the load convert, hold and hand over every record it sent. The records cut go to `cut`.
void keepPage(Json &answer, std::vector<Json> &cut, std::size_t size = ModulePageState::pageSize)
{
    Json *items = itemsOf(answer);
    if (!items || items->size() <= size) {
        return;
    }
    Json page = Json::array();
    for (auto item = items->begin(); item != items->begin() + std::ptrdiff_t(size); ++item) {
        page.push_back(std::move(*item));
    }
    cut.push_back(std::move(*items));
    *items = std::move(page);
}

// Freeing 100,000 records takes a good part of a second: a worker does it, off the event thread.
void freeAway(std::vector<Json> cut)
{
    if (!cut.empty()) {
        // Shared, not captured: the pool's function would copy the records.
        auto held = std::make_shared<std::vector<Json>>(std::move(cut));
        QThreadPool::globalInstance()->start([held] { held->clear(); });
    }
}

// A whole list is read page after page until the server's total is held; a total that is never
// reached (a server counting 10^12 records and sending a few) is refused after this many pages, as
// the office's lawyer list is.
constexpr int wholeListPages = 100;

// Before reading page `page` of a whole list.
void mayReadPage(int page)
{
    if (page > wholeListPages) {
        throw ApiFailure::invalidResponse();
    }
}

// The lists a module's body reads beside its rows are read once here, so that one that is no list
// fails the load, with retry, as the rows would, rather than the drawing of the body: the
// dashboard's own lists and panels, the finance ledgers and court fees, HR's employees and the
// clients of a search.
void readableLists(const QString &module, const Json &data, const std::optional<Json> &extra)
{
    const auto readable = [](const Json *list) {
        if (list) {
            static_cast<void>(api::records(*list));
        }
    };
    const bool panels = is(module, "dashboard") || is(module, "finance");
    if ((panels || is(module, "hr")) && extra) {
        if (panels && extra->is_object()) {
            for (const Json &panel : *extra) {
                readable(&panel);
            }
        } else {
            readable(&*extra);
        }
    }
    if (is(module, "dashboard") && data.is_object()) {
        for (const Json &list : data) {
            readable(&list);
        }
    }
    if (is(module, "search")) {
        readable(json::find(data, "clients"));
    }
}

} // namespace

bool ModulePageState::applies(const Reading &reading) const
{
    // An answer for another user than the one who asked is dropped; the client drops answers of
    // another server, office or token itself.
    return current(reading.generation) && session().userId() == reading.userId;
}

Task<std::optional<ModulePageState::Answer>> ModulePageState::fetch(quint64 generation, url::QueryItems query)
{
    const auto path = modules::listPath(module_);
    if (!path) {
        throw ApiFailure::invalidResponse();
    }
    Reading reading { .generation = generation, .userId = session().userId(), .path = *path, .query = query };
    auto primary = co_await readList(reading);
    if (!applies(reading)) {
        co_return std::nullopt;
    }
    // The devices are read whole; every other list shows one page.
    if (!is(module_, "devices")) {
        std::vector<Json> cut;
        keepPage(primary.data, cut);
        freeAway(std::move(cut));
    }
    primary.records = api::records(primary.data);
    std::optional<Answer> answer(std::move(primary));
    using Further = Task<std::optional<Answer>> (ModulePageState::*)(Reading, Answer);
    static const std::pair<const char *, Further> further[] = {
        { "clients", &ModulePageState::readClientDirectory },
        { "hr", &ModulePageState::readEmployees },
        { "users", &ModulePageState::markDelegates },
        { "devices", &ModulePageState::readRemainingDevices },
        { "backup", &ModulePageState::readBackupState },
    };
    for (const auto &[module, read] : further) {
        if (is(module_, module)) {
            auto more = co_await (this->*read)(reading, std::move(*answer));
            answer = std::move(more);
        }
    }
    if (!answer || !applies(reading)) {
        co_return std::nullopt;
    }
    readableLists(module_, answer->data, answer->extra);
    co_return std::move(answer);
}

Task<ModulePageState::Answer> ModulePageState::readList(Reading reading)
{
    Answer answer;
    if (is(module_, "dashboard") || is(module_, "finance")) {
        panel_load_graph::Get getter = [this](QString readPath, url::QueryItems readQuery) {
            return get(std::move(readPath), std::move(readQuery));
        };
        panel_load_graph::AcceptFailure acceptAll = [](const ApiFailure &) { return true; };
        PanelLoadResult reads;
        if (is(module_, "dashboard")) {
            auto read = co_await panel_load_graph::loadDashboardReads(std::move(getter), reading.query,
                context().can(QStringLiteral("cases.read")), context().can(QStringLiteral("documents.read")),
                context().can(QStringLiteral("tasks.read")), std::move(acceptAll));
            reads = std::move(read);
        } else {
            auto read = co_await panel_load_graph::loadFinanceReads(std::move(getter), reading.query,
                finance_.courtFeesPage, finance_.month, session().role() == QLatin1String("OFFICE_OWNER"),
                finance_.ledgerPages, context().can(QStringLiteral("finance.read")), std::move(acceptAll));
            reads = std::move(read);
        }
        answer.data = std::move(reads.primary).value_or(Json());
        answer.extra = std::move(reads).panelsObject();
        // The dashboard's lists and every panel are pages too.
        std::vector<Json> cut;
        if (answer.data.is_object() && is(module_, "dashboard")) {
            for (Json &list : answer.data) {
                keepPage(list, cut);
            }
        }
        for (Json &panel : *answer.extra) {
            keepPage(panel, cut);
        }
        freeAway(std::move(cut));
        co_return answer;
    }
    auto primary = co_await get(reading.path, reading.query);
    answer.data = std::move(primary);
    co_return answer;
}

Task<std::optional<ModulePageState::Answer>> ModulePageState::readClientDirectory(
    Reading reading, Answer answer)
{
    const Json *directory = json::find(answer.data, "directory");
    Json extra = directory && directory->is_object()
        ? *directory
        : Json { { "cases", nullptr }, { "sessions", nullptr }, { "summaries", nullptr } };
    for (const char *list : { "cases", "sessions" }) {
        // A null list is no data, as a missing one is; only a list's records are kept.
        if (const Json *found = json::find(extra, list); found && !found->is_null()) {
            Json records = Json::array();
            for (Json &record : api::records(*found)) {
                records.push_back(std::move(record));
            }
            extra[list] = std::move(records);
        }
    }
    answer.extra = std::move(extra);
    co_return co_await readClientCase(std::move(reading), std::move(answer));
}

Task<std::optional<ModulePageState::Answer>> ModulePageState::readClientCase(Reading reading, Answer answer)
{
    const PendingModuleLinks &pending = options_.pending;
    std::vector<const Json *> named;
    if (pending.clientCase && *pending.clientCase && pending.clientName && *pending.clientName) {
        for (const Json &record : answer.records) {
            if (json::text(record, "name") == **pending.clientName) {
                named.push_back(&record);
            }
        }
    }
    if (named.size() != 1 || !context().can(QStringLiteral("cases.read"))) {
        co_return std::optional<Answer>(std::move(answer));
    }
    // Read ahead so that the case the command line names is among the directory's cases.
    url::QueryItems caseQuery { { QStringLiteral("client_id"), json::fieldText(*named.front(), "id") },
        { QStringLiteral("q"), **pending.clientCase }, { QStringLiteral("page"), QStringLiteral("1") },
        { QStringLiteral("page_size"), QString::number(pageSize) } };
    std::optional<Json> cases;
    try {
        auto read = co_await get(QStringLiteral("/cases"), std::move(caseQuery));
        cases = std::move(read);
    } catch (const ApiFailure &) {
        // Only a help for the link: the directory shows without it.
    }
    if (!applies(reading)) {
        co_return std::nullopt;
    }
    if (cases) {
        Json &held = (*answer.extra)["cases"];
        if (!held.is_array()) {
            held = Json::array();
        }
        QSet<QString> ids;
        for (const Json &record : held) {
            ids.insert(json::fieldText(record, "id"));
        }
        for (Json &record : api::records(*cases)) {
            if (!ids.contains(json::fieldText(record, "id"))) {
                ids.insert(json::fieldText(record, "id"));
                held.push_back(std::move(record));
            }
        }
    }
    co_return std::optional<Answer>(std::move(answer));
}

Task<std::optional<ModulePageState::Answer>> ModulePageState::readEmployees(Reading, Answer answer)
{
    url::QueryItems none;
    auto employees = co_await get(QStringLiteral("/hr/employees"), std::move(none));
    answer.extra = std::move(employees);
    co_return std::optional<Answer>(std::move(answer));
}

Task<std::optional<ModulePageState::Answer>> ModulePageState::markDelegates(Reading reading, Answer answer)
{
    if (session().role() != QLatin1String("OFFICE_OWNER")) {
        co_return std::optional<Answer>(std::move(answer));
    }
    QSet<QString> delegated;
    bool complete = true;
    for (int page = 1;; ++page) {
        // Outside the accepted failures below: an endless list fails the load.
        mayReadPage(page);
        url::QueryItems delegatesQuery { { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("page_size"), QStringLiteral("100") } };
        std::optional<Json> delegates;
        try {
            auto read
                = co_await get(QStringLiteral("/office/distribution/delegates"), std::move(delegatesQuery));
            delegates = std::move(read);
        } catch (const ApiFailure &) {
            complete = false;
        }
        if (!applies(reading)) {
            co_return std::nullopt;
        }
        if (!delegates) {
            break;
        }
        // A page fuller than asked for is a server that ignores the page size: it sent its whole
        // list, of which the page is kept, and no further page would tell more.
        const Json *listed = itemsOf(*delegates);
        const bool overfull = listed && listed->size() > 100;
        std::vector<Json> cut;
        keepPage(*delegates, cut, 100);
        freeAway(std::move(cut));
        const auto records = api::records(*delegates);
        for (const Json &record : records) {
            if (json::boolean(record, "delegated") == true) {
                delegated.insert(json::fieldText(record, "id"));
            }
        }
        if (overfull || records.empty() || qint64(page) * 100 >= json::total(*delegates).value_or(0)) {
            break;
        }
    }
    if (complete) {
        Json items = Json::array();
        for (Json record : answer.records) {
            record["delegated"] = delegated.contains(json::fieldText(record, "id"));
            items.push_back(std::move(record));
        }
        replaceItems(answer.data, answer.records, std::move(items));
    }
    co_return std::optional<Answer>(std::move(answer));
}

Task<std::optional<ModulePageState::Answer>> ModulePageState::readRemainingDevices(
    Reading reading, Answer answer)
{
    Json items = Json::array();
    for (const Json &record : answer.records) {
        items.push_back(record);
    }
    const qint64 expected = answer.data.is_object() ? json::total(answer.data).value_or(qint64(items.size()))
                                                    : qint64(items.size());
    for (int page = 2; qint64(items.size()) < expected; ++page) {
        if (!applies(reading)) {
            co_return std::nullopt;
        }
        mayReadPage(page);
        url::QueryItems pageQuery = reading.query;
        for (auto &[name, value] : pageQuery) {
            if (name == QLatin1String("page")) {
                value = QString::number(page);
            }
        }
        auto next = co_await get(reading.path, std::move(pageQuery));
        auto more = api::records(next);
        if (more.empty()) {
            break;
        }
        for (Json &record : more) {
            items.push_back(std::move(record));
        }
    }
    if (!applies(reading)) {
        co_return std::nullopt;
    }
    replaceItems(answer.data, answer.records, std::move(items));
    co_return std::optional<Answer>(std::move(answer));
}

Task<std::optional<ModulePageState::Answer>> ModulePageState::readBackupState(Reading, Answer answer)
{
    url::QueryItems none;
    auto storage = co_await get(QStringLiteral("/system/storage"), none);
    answer.extra = std::move(storage);
    std::optional<Json> status;
    try {
        auto read = co_await get(QStringLiteral("/backups/daily-status"), none);
        status = std::move(read);
    } catch (const ApiFailure &) {
        status = Json { { "status", "UNAVAILABLE" }, { "fully_protected", false } };
    }
    if (!status->is_object()) {
        status = Json::object();
    }
    answer.backupStatus = std::move(status);
    co_return std::optional<Answer>(std::move(answer));
}

} // namespace rarade
