/*
 * Merges the four lists of one load into a single list of items, gives an item its day and status
 * key, and works out what one redraw shows. The merged vector goes to view(), which dates the
 * items, narrows them by week, then search, then filter, orders what is left and counts the pages.
 * The keys from state() drive matchesStatus(), label(), colour() and icon(). A View holds pointers
 * into the vector it was made from, so it has to be made again when that vector is replaced or
 * changed.
 */
#include "app/cases/daily_bag_items.h"

#include "app/cases/register_status.h"
#include "app/cases/weekly_sessions.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/office_days.h"

#include <nlohmann/json.hpp>

#include <QHash>

#include <algorithm>
#include <tuple>
#include <utility>

namespace rarade::daily_bag {

namespace {

const QString noDate = QStringLiteral("—");

// A field holding null counts as missing, so title() falls back to the number and a hearing with a
// null "lawyer_id" is taken as having no lawyer.
bool present(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    return value && !value->is_null();
}

bool isDone(const QString &status)
{
    return status == u"closed" || status == u"completed" || status == u"done";
}

// The merged map: keys in the order they first came, a later record replacing in place.
class OrderedItems {
public:
    void put(const QString &key, Json record)
    {
        const auto found = index_.constFind(key);
        if (found != index_.constEnd()) {
            items_[size_t(*found)] = std::move(record);
            return;
        }
        // The size before the append is the position the record is about to take, so this comes
        // before push_back.
        index_.insert(key, int(items_.size()));
        items_.push_back(std::move(record));
    }
    // Empties the list but leaves the index with the old positions, so it has to be the last call
    // on the object.
    std::vector<Json> take() { return std::move(items_); }

private:
    QHash<QString, int> index_;
    std::vector<Json> items_;
};

Json withKind(Json record, const char *kind)
{
    record["kind"] = kind;
    return record;
}

} // namespace

std::vector<Json> merge(const Lists &lists, const QString &userId, bool arabic)
{
    OrderedItems merged;
    for (const Json &entry : lists.shared) {
        merged.put(
            QStringLiteral("shared/") + json::fieldText(entry, "entry_id"), withKind(entry, "shared_case"));
    }
    // Filled from the activities and read by the hearings loop, which is why the activities are
    // merged before the hearings.
    QSet<QString> bagCases;
    for (const Json &activity : lists.activities) {
        const QString kind = json::fieldText(activity, "kind");
        if (kind == u"case") {
            bagCases.insert(json::fieldText(activity, "id"));
        }
        // The key has the form of the prefixes used below: an activity of kind "task" with id 7
        // gives "task/7", so the same task from the tasks list, if it passes the test there,
        // replaces it and keeps its place.
        merged.put(kind + u'/' + json::fieldText(activity, "id"), activity);
    }
    // Without a user id no task is taken and no hearing counts as the user's own; a hearing
    // without a lawyer can still come in through its case.
    const bool signedIn = !userId.isEmpty();
    for (const Json &task : lists.tasks) {
        if (signedIn && json::fieldText(task, "assignee_id") == userId
            && json::fieldText(task, "status") != u"cancelled") {
            merged.put(QStringLiteral("task/") + json::fieldText(task, "id"), withKind(task, "task"));
        }
    }
    const QString prefix = inlineText(arabic, "جلسة القضية", "Case hearing");
    for (const Json &hearing : lists.hearings) {
        if (json::fieldText(hearing, "status") == u"cancelled") {
            continue;
        }
        const bool own
            = signedIn && present(hearing, "lawyer_id") && json::fieldText(hearing, "lawyer_id") == userId;
        // A hearing that names another lawyer stays out even when its case is in the bag.
        const bool ofBagCase
            = !present(hearing, "lawyer_id") && bagCases.contains(json::fieldText(hearing, "case_id"));
        if (!own && !ofBagCase) {
            continue;
        }
        Json item = withKind(hearing, "session");
        item["title"] = json::toStd(prefix + u' ' + json::fieldText(hearing, "case_number"));
        merged.put(QStringLiteral("session/") + json::fieldText(hearing, "id"), std::move(item));
    }
    return merged.take();
}

QString date(const Json &item)
{
    const Json *due = json::find(item, "due_at");
    return forms::officeDayLabel(due ? due : json::find(item, "scheduled_at"));
}

bool isHearing(const Json &item)
{
    return json::text(item, "kind") == u"session";
}

// The order of the tests decides. Cases keep their key whatever their own status or date says, and
// finished work is not late. A past hearing that needs a decision is "decision", not "late". With
// an empty day no date orders before it, so nothing is late and dated items come out as
// "upcoming".
QString state(const Json &item, const QString &day)
{
    const QString kind = json::fieldText(item, "kind");
    if (kind == u"case" || kind == u"shared_case") {
        return QStringLiteral("cases");
    }
    if (isDone(json::fieldText(item, "status"))) {
        return QStringLiteral("done");
    }
    // Days are YYYY-MM-DD, compared as texts; "—" orders after every day.
    const QString when = date(item);
    if (kind == u"session" && json::boolean(item, "needs_decision") == true && when < day) {
        return QStringLiteral("decision");
    }
    if (when == noDate) {
        return QStringLiteral("undated");
    }
    if (when < day) {
        return QStringLiteral("late");
    }
    return when == day ? QStringLiteral("today") : QStringLiteral("upcoming");
}

QString label(const QString &key, bool arabic)
{
    // Built on the first call and kept. The key "upcoming" has no entry and gets its text from the
    // fallback below.
    static const QHash<QString, std::pair<const char *, const char *>> texts {
        { QStringLiteral("cases"), { "قضاياي النشطة", "Active cases" } },
        { QStringLiteral("done"), { "المنجز", "Completed" } },
        { QStringLiteral("decision"), { "بانتظار القرار", "Awaiting decision" } },
        { QStringLiteral("late"), { "متأخر", "Overdue" } },
        { QStringLiteral("today"), { "أعمال اليوم", "Today" } },
        { QStringLiteral("undated"), { "بلا تاريخ", "Undated" } },
        { QStringLiteral("all"), { "الكل", "All" } },
        { QStringLiteral("pending"), { "المعلّق", "Pending" } },
        { QStringLiteral("hearings"), { "جلسات قادمة", "Upcoming hearings" } },
    };
    const auto found = texts.constFind(key);
    if (found == texts.constEnd()) {
        return inlineText(arabic, "قادم", "Upcoming");
    }
    return inlineText(arabic, found->first, found->second);
}

bool matches(const Json &item, const QString &key, const QString &day)
{
    return key == u"all" || matchesStatus(item, state(item, day), key);
}

bool matchesStatus(const Json &item, const QString &status, const QString &key)
{
    if (key == u"all") {
        return true;
    }
    if (key == u"pending") {
        return status != u"cases" && status != u"done";
    }
    // A past hearing, one awaiting a decision and an undated one do not count as coming.
    if (key == u"hearings") {
        return isHearing(item) && (status == u"today" || status == u"upcoming");
    }
    return status == key;
}

QColor colour(const QString &status)
{
    using register_status::FixedColour;
    if (status == u"cases") {
        return register_status::fixedColour(FixedColour::bagCases);
    }
    if (status == u"done") {
        return register_status::fixedColour(FixedColour::bagDone);
    }
    if (status == u"decision" || status == u"late") {
        return register_status::fixedColour(FixedColour::bagAlert);
    }
    if (status == u"today") {
        return register_status::fixedColour(FixedColour::bagToday);
    }
    return register_status::fixedColour(FixedColour::bagOther);
}

IconGlyph icon(const Json &item, const QString &status)
{
    return icon(isHearing(item), status);
}

IconGlyph icon(bool hearing, const QString &status)
{
    if (status == u"cases") {
        return filledIcon("balance");
    }
    // Comes before the test for "done", so a finished hearing keeps the icon of a hearing.
    if (hearing) {
        return filledIcon("event");
    }
    return status == u"done" ? filledIcon("done_all") : filledIcon("assignment");
}

QString title(const Json &item)
{
    if (present(item, "title")) {
        return json::fieldText(item, "title");
    }
    return present(item, "number") ? json::fieldText(item, "number") : QString();
}

const std::vector<QString> &chipKeys()
{
    static const std::vector<QString> keys { QStringLiteral("all"), QStringLiteral("today"),
        QStringLiteral("pending"), QStringLiteral("undated"), QStringLiteral("done"),
        QStringLiteral("decision"), QStringLiteral("cases") };
    return keys;
}

const std::vector<QString> &tileKeys()
{
    static const std::vector<QString> keys { QStringLiteral("hearings"), QStringLiteral("cases"),
        QStringLiteral("late"), QStringLiteral("undated") };
    return keys;
}

QDate officeDay(const QString &day, const QDateTime &nowUtc)
{
    // An empty or unreadable day gives an invalid QDate, and the clock takes over.
    const QDate parsed = QDate::fromString(day, Qt::ISODate);
    return parsed.isValid() ? parsed : forms::officeDay(nowUtc);
}

std::vector<const Json *> View::shown() const
{
    // view() keeps page at 1 or more, so the subtraction cannot wrap. Page 2 starts at index 30;
    // with 31 items it holds one.
    const size_t first = size_t(page - 1) * pageSize;
    std::vector<const Json *> out;
    for (size_t i = first; i < filtered.size() && i < first + pageSize; ++i) {
        out.push_back(filtered[i]);
    }
    return out;
}

namespace {

// The pointers have to come from this same view, since statusOf() finds a status by the pointer's
// distance from the first item.
int countOf(const View &view, const std::vector<const Json *> &items, const QString &key)
{
    return int(std::count_if(items.begin(), items.end(),
        [&](const Json *item) { return matchesStatus(*item, view.statusOf(item), key); }));
}

} // namespace

int View::allCount(const QString &key) const
{
    int count = 0;
    for (size_t i = 0; i < statuses.size(); ++i) {
        count += matchesStatus(first[i], statuses[i], key) ? 1 : 0;
    }
    return count;
}

int View::weekCount(const QString &key) const
{
    return countOf(*this, week, key);
}

int View::searchCount(const QString &key) const
{
    return countOf(*this, searched, key);
}

namespace {

bool inWeek(const QString &when, const ViewInput &input)
{
    // Undated work belongs to the current week and is not shown in another one.
    if (when == noDate) {
        return input.shownWeek == input.currentWeek;
    }
    // A text that is no ISO date falls in no week. Weeks are compared for equality, so
    // input.shownWeek has to be a value as WeeklySessions::week() gives it.
    const QDate parsed = QDate::fromString(when, Qt::ISODate);
    return parsed.isValid()
        && WeeklySessions::week(QDateTime(parsed, QTime(0, 0), Qt::UTC)) == input.shownWeek;
}

bool passesSearch(const Json &item, const QString &search)
{
    for (const char *key : { "title", "number", "case_number", "court" }) {
        if (present(item, key) && json::fieldText(item, key).toLower().contains(search)) {
            return true;
        }
    }
    return false;
}

} // namespace

View view(const std::vector<Json> &items, const ViewInput &input)
{
    View out;
    // dateOf() and statusOf() subtract this pointer, so the loops below take the items by
    // reference: the address of a copy would give a wrong index.
    out.first = items.data();
    out.dates.reserve(items.size());
    out.statuses.reserve(items.size());
    for (const Json &item : items) {
        out.dates.push_back(date(item));
        out.statuses.push_back(state(item, input.day));
    }
    const QString search = input.search.trimmed().toLower();
    for (const Json &item : items) {
        if (!inWeek(out.dateOf(&item), input)) {
            continue;
        }
        out.week.push_back(&item);
        if (passesSearch(item, search)) {
            out.searched.push_back(&item);
        }
    }
    // Taken from the week before the search narrows it, so a search that hides a hearing does not
    // change the place of its case.
    for (const Json *item : out.week) {
        if (matchesStatus(*item, out.statusOf(item), QStringLiteral("hearings"))) {
            out.hearings.push_back(item);
        }
    }
    std::stable_sort(out.hearings.begin(), out.hearings.end(),
        [&](const Json *a, const Json *b) { return out.dateOf(a) < out.dateOf(b); });
    QHash<QString, QString> nextHearing;
    for (const Json *hearing : out.hearings) {
        const QString caseId = json::fieldText(*hearing, "case_id");
        // The hearings are sorted by day, so the first one met for a case is its earliest and
        // later ones are passed over.
        if (!nextHearing.contains(caseId)) {
            nextHearing.insert(caseId, out.dateOf(hearing));
        }
    }
    struct Keyed {
        const Json *item;
        bool isCase;
        QString first;
        QString second;
    };
    std::vector<Keyed> keyed;
    for (const Json *item : out.searched) {
        if (!matchesStatus(*item, out.statusOf(item), input.filter)) {
            continue;
        }
        // A "shared_case" is not a case here: it is sorted by its own date among the work.
        const bool isCase = json::text(*item, "kind") == u"case";
        // A case is ordered by its next hearing in the shown week; "9999" puts a case without one
        // behind those that have one.
        keyed.push_back({ item, isCase,
            isCase ? nextHearing.value(json::fieldText(*item, "id"), QStringLiteral("9999"))
                   : out.dateOf(item),
            title(*item) });
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        // Work goes before cases, then the earlier day, then the title. Undated work ends up
        // behind dated work because "—" orders after digits.
        if (a.isCase != b.isCase) {
            return !a.isCase;
        }
        return std::tie(a.first, a.second) < std::tie(b.first, b.second);
    });
    for (const Keyed &entry : keyed) {
        out.filtered.push_back(entry.item);
    }
    // Rounds up: 30 items give 59 / 30 = 1 page, 31 give 60 / 30 = 2. An empty list gives 0, which
    // the clamp raises to 1.
    const qint64 pages = (qint64(out.filtered.size()) + pageSize - 1) / pageSize;
    out.pages = int(std::clamp<qint64>(pages, 1, 1'000'000));
    // A page left over from a longer list becomes the last one there is: page 5 of 2 gives 2.
    out.page = std::clamp(input.page, 1, out.pages);
    return out;
}

Json sharedCaseArgs(const Json &entry)
{
    Json snapshot = Json::object();
    // A missing field leaves no key in the snapshot, while one that is there with null is copied
    // as null.
    const auto copy = [&](const char *to, const Json *value) {
        if (value) {
            snapshot[to] = *value;
        }
    };
    for (const char *key : { "number", "title", "court", "status", "date", "branch", "financial_note" }) {
        copy(key, json::find(entry, key));
    }
    if (const Json *office = json::find(entry, "office")) {
        copy("office_name", json::find(*office, "name"));
    }
    copy("client_name", json::find(entry, "client"));
    Json args = Json::object();
    args["case_id"] = json::toStd(json::fieldText(entry, "id"));
    args["snapshot"] = std::move(snapshot);
    return args;
}

} // namespace rarade::daily_bag
