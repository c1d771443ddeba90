/*
 * Holds the records, totals, weeks and pages behind the chrome's lists, and loads them through the
 * session's API client in coroutines. hydrate() starts the loads together, while week(), page()
 * and executionSearch() check a message, move the list's position and then read that list alone.
 * Each load notes the scope before its request and compares it afterwards, mostly with a serial as
 * well, so that a late answer does not overwrite newer data. fill() hands the result to
 * desktopChromeState.
 */
#include "app/shell/desktop_chrome/desktop_lists.h"

#include "app/core/clock.h"
#include "app/core/url.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/shell/desktop_chrome/desktop_chrome_state.h"
#include "app/ui/form_labels.h"
#include "app/ui/office_days.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade {

namespace {

const QString executionKey = QStringLiteral("executionFiles");
// records() returns a reference, so its empty result has to outlive the call.
const std::vector<Json> noRecords;

// Runs the tasks at once and ends when all have ended.
Task<> together(std::vector<Task<>> tasks)
{
    // All tasks are started in the first loop before the second waits for any of them; waiting
    // inside the first loop would run them one after another. The whole therefore takes as long as
    // its slowest task.
    std::vector<Completion<>> ends;
    ends.reserve(tasks.size());
    for (Task<> &task : tasks) {
        Completion<> end;
        (void)detail::relay<void>(std::move(task), end);
        ends.push_back(end);
    }
    for (Completion<> &end : ends) {
        co_await end;
    }
}

// Oman keeps UTC+4 all year: its midnight is 20:00 UTC the day before.
QString omanMidnightUtc(const QDate &day)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(-4 * 3600).toString(Qt::ISODateWithMs);
}

} // namespace

const std::vector<DesktopList> &desktopLists()
{
    // The columns are key, path, permission and whether the list is shown by week. Being static,
    // the table lets desktopList() hand out pointers that stay valid. Its order is also the order
    // in which hydrate() queues the reads.
    static const std::vector<DesktopList> lists {
        { "cases", "/cases", "cases.read", false },
        { "clients", "/clients", "clients.read", false },
        { "sessions", "/sessions", "sessions.read", true },
        { "tasks", "/tasks", "tasks.read", true },
        { "notifications", "/notifications", "cases.read", false },
        { "dailyBag", "/daily-bag/activities", "documents.read", true },
        { "executionFiles", "/execution-files", "cases.read", false },
    };
    return lists;
}

// The match is exact, and null marks an unknown key. The message handlers use this to refuse keys
// that are not in the table.
const DesktopList *desktopList(const QString &key)
{
    for (const DesktopList &list : desktopLists()) {
        if (key == QLatin1String(list.key)) {
            return &list;
        }
    }
    return nullptr;
}

// These values together say whose data an answer is. If the server, office, user or branch access
// changes while a request is under way, the scope noted before it no longer matches and the answer
// is dropped.
DesktopScope DesktopScope::of(const AppSession &session)
{
    return { session.api().server(), session.api().office(), session.userId(),
        session.branchAccessRevision() };
}

DesktopLists::DesktopLists(Host host)
    : host_(std::move(host))
    , caseCache_(Json::object())
    , counts_(Json::object())
{
}

// Both must agree: the host allows the destination and the session has the list's permission.
bool DesktopLists::readable(const DesktopList &list) const
{
    return host_.allowed(QLatin1String(list.key)) && host_.session->can(QLatin1String(list.permission));
}

bool DesktopLists::same(const DesktopScope &started) const
{
    return DesktopScope::of(*host_.session) == started;
}

QDate DesktopLists::officeToday() const
{
    // Worked out from the clock at each call, so a list without a chosen week moves on when Sunday
    // begins in Oman.
    return forms::officeDay(host_.clock->nowUtc());
}

QDate DesktopLists::weekFor(const QString &key) const
{
    return desktopWeekFor(weeks_, key, officeToday());
}

int DesktopLists::pageOf(const QString &key) const
{
    const auto at = pages_.find(key);
    return at == pages_.end() ? 1 : at->second;
}

const std::vector<Json> &DesktopLists::records(const QString &key) const
{
    const auto at = records_.find(key);
    return at == records_.end() ? noRecords : at->second;
}

std::optional<qint64> DesktopLists::total(const QString &key) const
{
    // No value means that no total was ever set, which is not the same as a total of 0.
    for (const auto &[listKey, count] : totals_) {
        if (listKey == key) {
            return count;
        }
    }
    return std::nullopt;
}

void DesktopLists::setTotal(const QString &key, qint64 count)
{
    // An existing entry is changed in place, which keeps the order of first setting and one entry
    // per key.
    for (auto &[listKey, value] : totals_) {
        if (listKey == key) {
            value = count;
            return;
        }
    }
    totals_.emplace_back(key, count);
}

// Sets only what this class holds. The session, the navigation, the office's day, the shortcuts
// and the other inputs are left for the caller.
void DesktopLists::fill(DesktopChromeStateInputs &inputs) const
{
    inputs.weeks = weeks_;
    inputs.officeName = officeName_;
    inputs.pendingDeviceCount = pendingDeviceCount_;
    inputs.counts = counts_;
    inputs.news = news_;
    inputs.totals = totals_;
    inputs.pages = pages_;
    inputs.executionQuery = executionQuery_;
    inputs.executionSort = executionSort_;
    inputs.records = records_;
    inputs.caseCache = caseCache_;
}

// The key is taken by value because the coroutine still uses it after waiting, when a caller's
// string might be gone.
Task<> DesktopLists::read(QString key)
{
    const DesktopList *list = desktopList(key);
    if (list == nullptr || !readable(*list)) {
        co_return;
    }
    // Scope, page and serial are noted before the request, to be compared once the answer is
    // there.
    const DesktopScope started = DesktopScope::of(*host_.session);
    const int page = pageOf(key);
    const qint64 serial = ++requestSerials_[key];
    const QDate week = weekFor(key);

    url::QueryItems query { { u"page"_qs, QString::number(page) },
        { u"page_size"_qs, QString::number(pageSize) },
        { u"sort"_qs, key == executionKey ? executionSort_ : u"newest"_qs } };
    if (key == executionKey) {
        query.emplace_back(u"q"_qs, executionQuery_);
        query.emplace_back(u"search_all"_qs, u"true"_qs);
    } else if (key == u"sessions") {
        // The end is the midnight that opens the next Sunday. The week of 2024-03-03 is asked for
        // from 2024-03-02T20:00 to 2024-03-09T20:00 UTC.
        query.emplace_back(u"starts_at"_qs, omanMidnightUtc(week));
        query.emplace_back(u"ends_at"_qs, omanMidnightUtc(week.addDays(7)));
    } else if (list->weekly) {
        // The other weekly lists send the Sunday itself as a plain date, without a time or zone.
        query.emplace_back(u"week_start"_qs, week.toString(Qt::ISODate));
    }
    ApiClientGetOptions options;
    options.query = std::move(query);
    options.abort = host_.abort;
    std::vector<Json> rows;
    std::optional<qint64> count;
    try {
        const Json answer = co_await host_.session->api().get(QLatin1String(list->path), options);
        rows = api::records(answer);
        count = forms::truncatedInteger(json::find(answer, "total"));
    } catch (const ApiFailure &) {
        // What was shown stays.
        co_return;
    }
    // If two reads of one list have the serials 4 and 5 and the answer to 4 comes last, it finds 5
    // here and is dropped. No co_await stands between this check and the storing below, so nothing
    // can change in between.
    if (!same(started) || pageOf(key) != page || requestSerials_[key] != serial) {
        co_return;
    }
    const qint64 received = qint64(rows.size());
    records_[key] = std::move(rows);
    // Without a total in the answer, the number of rows received stands in for it, and page()
    // reckons the last page from that.
    setTotal(key, count.value_or(received));
    // The summaries cost further requests, so they are fetched only while the execution list is
    // the one selected.
    if (key == executionKey && host_.selected() == executionKey) {
        co_await enrichExecution();
    }
}

// The result tells whether this run is still the latest and in the same scope, not whether its
// requests succeeded: a failed load ends quietly and leaves the result true.
Task<bool> DesktopLists::hydrate()
{
    const DesktopScope started = DesktopScope::of(*host_.session);
    // A newer run makes the office name, counters and news of an older one stale. The list reads
    // have serials of their own, so paging during a run also outdates that list's read.
    const qint64 serial = ++hydrateSerial_;
    std::vector<Task<>> work;
    for (const DesktopList &list : desktopLists()) {
        if (readable(list)) {
            work.push_back(read(QLatin1String(list.key)));
        }
    }
    if (host_.session->role() == QLatin1String("OFFICE_OWNER")) {
        work.push_back(refreshPendingDeviceCount());
    }
    work.push_back(officeName(serial, started));
    if (host_.allowed(u"dashboard"_qs)) {
        work.push_back(counters(serial, started));
    }
    if (host_.session->can(u"zeziv.read"_qs)) {
        work.push_back(news(serial, started));
    }
    co_await together(std::move(work));
    co_return same(started) && hydrateSerial_ == serial;
}

// The serial and scope come from hydrate() and are passed by value, since they are compared after
// the wait.
Task<> DesktopLists::officeName(qint64 serial, DesktopScope started)
{
    ApiClientGetOptions options;
    options.abort = host_.abort;
    QString name;
    bool found = false;
    try {
        const Json answer = co_await host_.session->api().get(u"/branches/access"_qs, options);
        const Json *own = json::find(answer, "own_branches");
        const std::vector<Json> branches = own != nullptr ? api::records(*own) : std::vector<Json>();
        if (!branches.empty()) {
            name = desktop_text::text(branches.front(), { "zeziv_office_name", "name" }, QString());
            // Tells a branch without a name, which empties the stored name, from an answer without
            // branches, which leaves it as it was.
            found = true;
        }
    } catch (const ApiFailure &) {
        co_return;
    }
    if (found && same(started) && hydrateSerial_ == serial) {
        officeName_ = name;
    }
}

Task<> DesktopLists::counters(qint64 serial, DesktopScope started)
{
    ApiClientGetOptions options;
    options.abort = host_.abort;
    Json answer;
    try {
        Json got = co_await host_.session->api().get(u"/dashboard"_qs, options);
        answer = std::move(got);
    } catch (const ApiFailure &) {
        co_return;
    }
    // An answer that is not an object is ignored, so the last counters stay and counts_ remains an
    // object.
    if (answer.is_object() && same(started) && hydrateSerial_ == serial) {
        counts_ = std::move(answer);
    }
}

Task<> DesktopLists::news(qint64 serial, DesktopScope started)
{
    ApiClientGetOptions options;
    options.query = url::QueryItems { { u"offset"_qs, u"0"_qs } };
    options.abort = host_.abort;
    QStringList titles;
    try {
        const Json answer = co_await host_.session->api().get(u"/zeziv/collected-library"_qs, options);
        const Json *recent = json::find(answer, "recent");
        for (const Json &record : recent != nullptr ? api::records(*recent) : std::vector<Json>()) {
            // The limit is on records taken, in the order of the answer.
            if (titles.size() == newsShown) {
                break;
            }
            titles.push_back(forms::textForm(json::find(record, "title")));
        }
    } catch (const ApiFailure &) {
        co_return;
    }
    // An answer without recent records empties the news, whereas a failed request has already
    // returned above and keeps them.
    if (same(started) && hydrateSerial_ == serial) {
        news_ = std::move(titles);
    }
}

Task<> DesktopLists::refreshPendingDeviceCount()
{
    if (!host_.session->can(u"devices.manage"_qs)) {
        co_return;
    }
    // Takes its own scope and needs no hydrate serial, so it can also run apart from a hydration.
    const DesktopScope started = DesktopScope::of(*host_.session);
    ApiClientGetOptions options;
    options.abort = host_.abort;
    std::optional<qint64> count;
    bool failed = false;
    try {
        const Json answer = co_await host_.session->api().get(u"/devices/pending-total"_qs, options);
        count = json::integer(answer, "pending_devices");
    } catch (const ApiFailure &) {
        failed = true;
    }
    // This comes before the failure is handled, so that a failed request of an earlier scope does
    // not clear the count of the present one.
    if (!same(started)) {
        co_return;
    }
    if (failed) {
        // No count is better than a stale one.
        pendingDeviceCount_.reset();
    } else if (count) {
        pendingDeviceCount_ = count;
    }
}

// Collects the distinct case ids of the execution rows, fills what it can from the loaded cases,
// requests the rest in groups and then trims the cache.
Task<> DesktopLists::enrichExecution()
{
    if (!host_.allowed(executionKey) || !host_.session->can(u"cases.read"_qs)) {
        co_return;
    }
    const DesktopScope started = DesktopScope::of(*host_.session);
    QStringList ids;
    // This loop and the next walk the stored records by reference and must finish before the first
    // co_await, because a read ending during a wait replaces those vectors.
    for (const Json &record : records(executionKey)) {
        const QString id = forms::textForm(json::find(record, "case_id"));
        if (!id.isEmpty() && !ids.contains(id)) {
            ids.push_back(id);
            if (ids.size() == summariesAsked) {
                break;
            }
        }
    }
    // A case already loaded for the cases list needs no request. Its whole record goes into the
    // cache and replaces an older summary of the same case.
    for (const Json &record : records(u"cases"_qs)) {
        const QString id = forms::textForm(json::find(record, "id"));
        if (ids.contains(id)) {
            caseCache_[json::toStd(id)] = record;
        }
    }
    QStringList missing;
    for (const QString &id : ids) {
        if (!caseCache_.contains(json::toStd(id))) {
            missing.push_back(id);
        }
    }
    // Each group has to end before the next starts, which limits the requests under way. Were
    // summariesAtOnce 4, ten missing ids would go out as 4, 4 and 2, because mid() stops at the
    // end of the list.
    for (qsizetype at = 0; at < missing.size(); at += summariesAtOnce) {
        // Checked before each group, so a change of user or office stops the remaining requests.
        if (!same(started)) {
            co_return;
        }
        std::vector<Task<>> group;
        for (const QString &id : missing.mid(at, summariesAtOnce)) {
            group.push_back(summary(id, started));
        }
        co_await together(std::move(group));
    }
    // The oldest summaries of cases no longer listed go first.
    for (auto entry = caseCache_.begin();
         int(caseCache_.size()) > summariesKept && entry != caseCache_.end();) {
        // Cases still listed are passed over, so the cache can stay above summariesKept when too
        // few others are left to remove.
        if (ids.contains(json::fromStd(entry.key()))) {
            ++entry;
        } else {
            // erase() gives the entry after the removed one, which is why the iterator is advanced
            // only in the other branch.
            entry = caseCache_.erase(entry);
        }
    }
}

// After a failure nothing is cached, so the id counts as missing again the next time the rows are
// enriched.
Task<> DesktopLists::summary(QString id, DesktopScope started)
{
    ApiClientGetOptions options;
    options.abort = host_.abort;
    Json answer;
    try {
        const QString path = u"/cases/"_qs + QString::fromLatin1(api::segment(id));
        Json got = co_await host_.session->api().get(path, options);
        answer = std::move(got);
    } catch (const ApiFailure &) {
        // Its row keeps "—".
        co_return;
    }
    if (!answer.is_object() || !same(started)) {
        co_return;
    }
    // Only the fields set here are kept, not the whole case, which keeps the cache small.
    Json summary = Json::object();
    summary["number"] = desktop_text::copied(answer, "number");
    // Takes the name from a client object, or client_name when the client is no object; "—" stands
    // where the one consulted is blank.
    summary["client_name"] = json::toStd(desktop_text::related(answer, "client", "name", { "client_name" }));
    for (const char *field : { "court", "branch", "title" }) {
        summary[field] = desktop_text::copied(answer, field);
    }
    caseCache_[json::toStd(id)] = std::move(summary);
}

// False means the message was refused and nothing changed. True means the week was moved and a
// read attempted, even if that read failed.
Task<bool> DesktopLists::week(Json message)
{
    const std::optional<QString> key = json::text(message, "key");
    const std::optional<qint64> step = json::integer(message, "step");
    const DesktopList *list = key ? desktopList(*key) : nullptr;
    if (list == nullptr || !list->weekly || !readable(*list) || !step || (*step != -1 && *step != 1)) {
        co_return false;
    }
    // One step is seven days, so a Sunday stays a Sunday: from 2024-03-03 a step of -1 gives
    // 2024-02-25.
    const QDate week = weekFor(*key).addDays(*step * 7);
    if (week.year() < 2000 || week.year() > 2100) {
        co_return false;
    }
    weeks_[*key] = week;
    // The new week may have fewer pages, so it starts at the first. Rows and total are cleared
    // before the request, so that the old week's rows do not stand under the new week if the
    // request fails.
    pages_[*key] = 1;
    records_[*key].clear();
    setTotal(*key, 0);
    co_await read(*key);
    co_return true;
}

Task<bool> DesktopLists::page(Json message)
{
    const std::optional<QString> key = json::text(message, "key");
    const std::optional<qint64> page = json::integer(message, "page");
    if (!key || desktopList(*key) == nullptr || !host_.allowed(*key) || !page || *page < 1) {
        co_return false;
    }
    // Rounds up: with a page size of 20, 41 records make (41 + 19) / 20 = 3 pages. A total of 0 or
    // none makes 0 pages, so even page 1 is refused until a read has brought records.
    const qint64 pages = (total(*key).value_or(0) + pageSize - 1) / pageSize;
    if (*page > pages) {
        co_return false;
    }
    // The upper bound was checked above, before the number is narrowed to int. The old rows stay
    // in place until the new answer arrives.
    pages_[*key] = int(*page);
    co_await read(*key);
    co_return true;
}

Task<bool> DesktopLists::executionSearch(Json message)
{
    const std::optional<QString> query = json::text(message, "query");
    const std::optional<QString> sort = json::text(message, "sort");
    // The length limit applies to the query as sent, before trimming. An empty query is accepted.
    if (!host_.allowed(executionKey) || !host_.session->can(u"cases.read"_qs) || !query || !sort
        || query->size() > executionQueryLimit) {
        co_return false;
    }
    executionQuery_ = query->trimmed();
    // An unknown order does not refuse the message: the former order stays and the search still
    // runs.
    if (*sort == u"newest" || *sort == u"oldest" || *sort == u"alphabetical") {
        executionSort_ = *sort;
    }
    // The page shown before may lie beyond the end of the new result, so the search starts again
    // at the first.
    pages_[executionKey] = 1;
    co_await read(executionKey);
    co_return true;
}

} // namespace rarade
