#include "app/dashboard/home/home_rows.h"

#include "app/core/clock.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

using dashboard::HomeList;

// The rows of one list filled with records under key, of the dashboard answer or else of the
// further reads' answer.
RecordListModel &filled(
    HomeLists &lists, HomeList list, const char *key, std::vector<Json> records, bool extra)
{
    Json answer = Json::object();
    Json further = Json::object();
    (extra ? further : answer)[key] = Json(std::move(records));
    lists.fill(answer, further);
    return lists.rows(list);
}

// The short lists' rows as their cards draw them: a field in its text form (a number as JSON
// writes it, nothing for a missing one), the joined title, and only the first four rows kept.
TEST(HomeRows, RowsHoldTheTextsTheirCardsShow)
{
    const Strings strings(QStringLiteral("en"));
    HomeLists lists(strings, Clock::system());
    struct Case {
        const char *record;
        const char *name;
        const char *shown;
    };
    const Case decisions[] = {
        { R"({"case_number": "2026/17", "decision_priority": "urgent"})", "case_number", "2026/17" },
        { R"({"case_number": 17})", "case_number", "17" },
        { R"({"decision": null})", "decision", "" },
        { R"({})", "case_number", "" },
    };
    for (const Case &c : decisions) {
        SCOPED_TRACE(c.record);
        RecordListModel &rows
            = filled(lists, HomeList::decisions, "priority_decisions", { Json::parse(c.record) }, false);
        EXPECT_EQ(rows.value(0, c.name).toString(), QString::fromUtf8(c.shown));
    }
    RecordListModel &urgent = filled(lists, HomeList::decisions, "priority_decisions",
        { Json::parse(R"({"decision_priority": "urgent"})"), Json::parse(R"({"decision_priority": 1})") },
        false);
    EXPECT_TRUE(urgent.value(0, "urgent").toBool());
    EXPECT_FALSE(urgent.value(1, "urgent").toBool());

    const Case cases[] = {
        { R"({"number": "12/2026", "title": "Lease"})", "title", "12/2026 · Lease" },
        { R"({"number": "", "title": "Lease"})", "title", "Lease" },
        { R"({"number": 12, "title": "Lease"})", "title", "Lease" },
        { R"({"status": "open"})", "status", "open" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        RecordListModel &rows
            = filled(lists, HomeList::recentCaseCards, "recent_cases", { Json::parse(c.record) }, true);
        EXPECT_EQ(rows.value(0, c.name).toString(), QString::fromUtf8(c.shown));
    }

    const std::vector<Json> six(6, Json::parse(R"({"title": "x"})"));
    EXPECT_EQ(filled(lists, HomeList::todaySessions, "today_sessions", six, false).rowCount(), 4);
    EXPECT_EQ(filled(lists, HomeList::recentCaseCards, "recent_cases", six, true).rowCount(), 4);
}

// Each list takes its records from its own answer and key; the hearings are today's, then the
// upcoming ones, four in all; the decisions are all kept.
TEST(HomeRows, EachListReadsItsOwnPartOfTheAnswers)
{
    const auto titled = [](const char *prefix, int count) {
        Json records = Json::array();
        for (int i = 1; i <= count; ++i) {
            records.push_back(Json { { "title", prefix + std::to_string(i) } });
        }
        return records;
    };
    const Json answer { { "priority_decisions", titled("d", 6) }, { "today_sessions", titled("s", 3) },
        { "upcoming", titled("u", 3) }, { "today_tasks", titled("t", 1) },
        { "needs_attention", titled("n", 1) }, { "notifications", titled("m", 1) },
        { "recent_cases", titled("wrong", 1) } };
    const Json extra { { "recent_cases", titled("c", 2) }, { "recent_documents", titled("r", 1) },
        { "today_tasks", titled("wrong", 1) } };
    HomeLists lists(Strings(QStringLiteral("en")), Clock::system());
    lists.fill(answer, extra);
    const struct {
        HomeList list;
        QStringList titles;
    } rows[] = {
        { HomeList::hearings, { u"s1"_qs, u"s2"_qs, u"s3"_qs, u"u1"_qs } },
        { HomeList::todaySessions, { u"s1"_qs, u"s2"_qs, u"s3"_qs } },
        { HomeList::upcoming, { u"u1"_qs, u"u2"_qs, u"u3"_qs } },
        { HomeList::todayTasks, { u"t1"_qs } },
        { HomeList::needsAttention, { u"n1"_qs } },
        { HomeList::notifications, { u"m1"_qs } },
        { HomeList::recentCases, { u"c1"_qs, u"c2"_qs } },
        { HomeList::recentCaseCards, { u"c1"_qs, u"c2"_qs } },
        { HomeList::recentDocuments, { u"r1"_qs } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(int(row.list));
        const RecordListModel &shown = lists.rows(row.list);
        QStringList titles;
        for (int i = 0; i < shown.rowCount(); ++i) {
            titles << shown.value(i, "title").toString();
        }
        EXPECT_EQ(titles, row.titles);
    }
    EXPECT_EQ(lists.rows(HomeList::decisions).rowCount(), 6);
    // Filled again from answers without the lists, every list is empty.
    lists.fill(Json::object(), Json::object());
    for (int i = 0; i < dashboard::homeListCount; ++i) {
        EXPECT_EQ(lists.rows(HomeList(i)).rowCount(), 0) << i;
    }
}

} // namespace
} // namespace rarade
