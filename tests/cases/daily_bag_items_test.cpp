// The bag's merge, statuses and derived lists, without widgets.
#include "app/cases/daily_bag_items.h"
#include "tests/cases/daily_bag_test_support.h"

#include <gtest/gtest.h>

namespace rarade::test {
namespace {

using namespace daily_bag;

// Feeds hand-written JSON to the bag's plain functions and compares what comes out, with no page,
// server or clock. The path follows the data: merge joins the raw lists into one, state gives an
// item its status for a given day, view turns the items into a week's lists and pages, and
// sharedCaseArgs prepares what the case page is opened with. The day and the week are passed in,
// so results don't depend on when the tests run. This shared week starts on Sunday 2025-12-28 and
// ends on Saturday 2026-01-03.
const QDateTime thisWeek(QDate(2025, 12, 28), QTime(0, 0), Qt::UTC);

// A view's lists hold pointers to items, not copies, so the vector given to view has to outlive
// this call.
QStringList titlesOf(const std::vector<const Json *> &items)
{
    QStringList out;
    for (const Json *item : items) {
        out << daily_bag::title(*item);
    }
    return out;
}

TEST(DailyBagMerge, OneItemPerKeyInFirstPlaceWithTheUsersOwnWork)
{
    Lists lists;
    lists.shared = { Json { { "entry_id", "e1" }, { "id", "sc1" }, { "title", "Shared" } } };
    // Task t1 is here and in the tasks list: it keeps this place in the order but takes the title
    // "From tasks". The case has no title, so its number stands in for one.
    lists.activities = {
        Json { { "kind", "task" }, { "id", "t1" }, { "title", "From the bag" } },
        Json { { "kind", "case" }, { "id", "c1" }, { "number", "2026/1" } },
    };
    // For user 7, t2 drops out because it is assigned to 8, and t3 because it is cancelled.
    lists.tasks = {
        Json { { "id", "t1" }, { "title", "From tasks" }, { "assignee_id", "7" } },
        Json { { "id", "t2" }, { "title", "Someone else's" }, { "assignee_id", "8" } },
        Json { { "id", "t3" }, { "title", "Cancelled" }, { "assignee_id", "7" }, { "status", "cancelled" } },
    };
    // A hearing without a lawyer joins through its case: h1 does, as c1 is in the bag, and h2 does
    // not, as c2 is missing. A named lawyer decides alone, so h3 stays out despite c1 and h4 comes
    // in despite c9. The number 7 matches the text "7". h5 is the user's own but cancelled.
    lists.hearings = {
        Json { { "id", "h1" }, { "case_id", "c1" }, { "case_number", "2026/1" }, { "lawyer_id", nullptr } },
        Json { { "id", "h2" }, { "case_id", "c2" }, { "case_number", "2026/2" }, { "lawyer_id", nullptr } },
        Json { { "id", "h3" }, { "case_id", "c1" }, { "case_number", "2026/3" }, { "lawyer_id", "8" } },
        Json { { "id", "h4" }, { "case_id", "c9" }, { "case_number", "2026/4" }, { "lawyer_id", 7 } },
        Json { { "id", "h5" }, { "case_id", "c1" }, { "lawyer_id", "7" }, { "status", "cancelled" } },
    };
    const std::vector<Json> items = merge(lists, QStringLiteral("7"), false);
    QStringList seen;
    for (const Json &item : items) {
        seen << json::text(item, "kind").value_or(QString()) + u':' + daily_bag::title(item);
    }
    EXPECT_EQ(seen,
        lines({ "shared_case:Shared", "task:From tasks", "case:2026/1", "session:Case hearing 2026/1",
            "session:Case hearing 2026/4" }));
    // The last argument picks Arabic for titles the merge builds itself; index 3 is h1, the first
    // hearing.
    EXPECT_EQ(daily_bag::title(merge(lists, QStringLiteral("7"), true)[3]), u8("جلسة القضية 2026/1"));
}

TEST(DailyBagStatus, FromTheRecordAndTheServersDay)
{
    // The rows pin which rule wins: a case ignores its date, a completed record its age. Days are
    // Oman days, four hours ahead of UTC, so 21:00Z on 31 December is 01:00 on 1 January and reads
    // as today. A hearing turns to "decision" once its day has passed, while a task then is
    // "late".
    const struct {
        const char *name;
        Json item;
        const char *day;
        const char *status;
    } cases[] = {
        { "a case", { { "kind", "case" }, { "due_at", "2020-01-01" } }, "2026-01-01", "cases" },
        { "a shared case", { { "kind", "shared_case" } }, "2026-01-01", "cases" },
        { "a completed hearing",
            { { "kind", "session" }, { "status", "completed" }, { "scheduled_at", "2025-01-01T08:00:00Z" } },
            "2026-01-01", "done" },
        { "closed task", { { "kind", "task" }, { "status", "closed" } }, "2026-01-01", "done" },
        { "hearing today awaiting its decision",
            { { "kind", "session" }, { "needs_decision", true }, { "scheduled_at", "2026-01-01T05:00:00Z" } },
            "2026-01-01", "today" },
        { "the same hearing the next day",
            { { "kind", "session" }, { "needs_decision", true }, { "scheduled_at", "2026-01-01T05:00:00Z" } },
            "2026-01-02", "decision" },
        { "a task past its day awaits no decision",
            { { "kind", "task" }, { "needs_decision", true }, { "due_at", "2025-12-30" } }, "2026-01-01",
            "late" },
        { "the Oman day of a late-evening time", { { "kind", "task" }, { "due_at", "2025-12-31T21:00:00Z" } },
            "2026-01-01", "today" },
        { "due_at before scheduled_at",
            { { "kind", "task" }, { "due_at", "2026-01-05" }, { "scheduled_at", "2025-01-01" } },
            "2026-01-01", "upcoming" },
        { "undated", { { "kind", "task" } }, "2026-01-01", "undated" },
        { "unparsable", { { "kind", "task" }, { "due_at", "soon" } }, "2026-01-01", "undated" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(state(c.item, QString::fromLatin1(c.day)), QLatin1String(c.status)) << c.name;
    }
    EXPECT_EQ(colour(QStringLiteral("decision")), QColor(0xB5, 0x1C, 0x36));
    // An unknown status gets a label too, that of upcoming work.
    EXPECT_EQ(label(QStringLiteral("whatever"), false), QStringLiteral("Upcoming"));
}

TEST(DailyBagView, WeeksSearchFilterOrderAndPages)
{
    std::vector<Json> items {
        Json { { "kind", "case" }, { "id", "c1" }, { "title", "Case B" } },
        Json { { "kind", "case" }, { "id", "c2" }, { "title", "Case A" } },
        Json { { "kind", "case" }, { "id", "c3" }, { "title", "Case C" } },
        Json { { "kind", "session" }, { "id", "h1" }, { "case_id", "c3" }, { "title", "Hearing c3" },
            { "scheduled_at", "2026-01-02" } },
        Json { { "kind", "session" }, { "id", "h2" }, { "case_id", "c1" }, { "title", "Hearing c1" },
            { "scheduled_at", "2026-01-03" } },
        Json { { "kind", "task" }, { "id", "t1" }, { "title", "Zeta" }, { "due_at", "2026-01-01" } },
        Json { { "kind", "task" }, { "id", "t2" }, { "title", "Alpha" }, { "due_at", "2026-01-01" } },
        Json { { "kind", "task" }, { "id", "t3" }, { "title", "Undated" } },
        Json { { "kind", "task" }, { "id", "t4" }, { "title", "Next week" }, { "due_at", "2026-01-04" } },
        Json { { "kind", "task" }, { "id", "t5" }, { "due_at", "2026-01-01" } },
    };
    ViewInput input { .day = QStringLiteral("2026-01-01"),
        .shownWeek = thisWeek,
        .currentWeek = thisWeek,
        .filter = QStringLiteral("all") };
    // Dated work comes first by day and then by title, so Alpha precedes Zeta; undated work
    // follows. Cases come last, ordered by their hearings: c3 has one on 2 January, c1 on 3
    // January, and c2 has none.
    View shown = view(items, input);
    // The item with no searchable text never passes, even an empty search.
    EXPECT_EQ(titlesOf(shown.filtered),
        lines({ "Alpha", "Zeta", "Hearing c3", "Hearing c1", "Undated", "Case C", "Case B", "Case A" }));
    // Ten items less t4, which falls in the next week. The untitled t5 counts here though the
    // filtered list leaves it out.
    EXPECT_EQ(shown.week.size(), 9U);
    EXPECT_EQ(titlesOf(shown.hearings), lines({ "Hearing c3", "Hearing c1" }));

    // The search ignores letter case and the spaces around it.
    input.search = QStringLiteral("  CASE ");
    EXPECT_EQ(titlesOf(view(items, input).filtered), lines({ "Case C", "Case B", "Case A" }));

    input.search.clear();
    // 2026-01-04 is the first day of the next week. Cases and undated work belong to the current
    // week and don't follow.
    input.shownWeek = thisWeek.addDays(7);
    shown = view(items, input);
    EXPECT_EQ(titlesOf(shown.filtered), lines({ "Next week" }));
    EXPECT_EQ(shown.weekCount(QStringLiteral("undated")), 0);

    std::vector<Json> many;
    for (int i = 0; i < 61; ++i) {
        many.push_back(Json { { "kind", "task" }, { "title", "T" }, { "due_at", "2026-01-01" } });
    }
    input.shownWeek = thisWeek;
    // 61 items make pages of 30, 30 and 1, so page 9 is brought back to page 3 with its single
    // item.
    input.page = 9;
    shown = view(many, input);
    EXPECT_EQ(shown.pages, 3);
    EXPECT_EQ(shown.page, 3);
    EXPECT_EQ(shown.shown().size(), 1U);
}

TEST(DailyBagView, SharedCaseArgsCarryTheSnapshotKeysOfTheCasePage)
{
    const Json entry { { "entry_id", "e1" }, { "id", "sc1" }, { "number", "9/2026" }, { "title", "Shared" },
        { "court", "Muscat" }, { "office", { { "name", "Other office" } } }, { "status", "open" },
        { "date", "2026-01-01T08:00:00Z" }, { "client", "Client" }, { "branch", nullptr },
        { "financial_note", "Fees" } };
    const Json args = sharedCaseArgs(entry);
    // The comparison is by bytes, so key order counts too. The id moves out as case_id, the nested
    // office name and the client get flat keys at the end, entry_id is left out, and a null branch
    // stays null.
    EXPECT_EQ(json::compact(args),
        QByteArray(
            R"({"case_id":"sc1","snapshot":{"number":"9/2026","title":"Shared","court":"Muscat","status":"open",)"
            R"("date":"2026-01-01T08:00:00Z","branch":null,"financial_note":"Fees","office_name":"Other office","client_name":"Client"}})"));
}

} // namespace
} // namespace rarade::test
