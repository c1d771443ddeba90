#include "app/dashboard/home/home_rows.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

// The short lists' rows as their cards draw them: a field in its text form (a number as JSON
// writes it, nothing for a missing one), the joined title, and only the first four rows kept.
TEST(HomeRows, RowsHoldTheTextsTheirCardsShow)
{
    const Strings strings(QStringLiteral("en"));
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
        RecordListModel *rows = dashboard::decisionRows(strings, { Json::parse(c.record) }, nullptr);
        EXPECT_EQ(rows->value(0, c.name).toString(), QString::fromUtf8(c.shown));
        delete rows;
    }
    RecordListModel *urgent = dashboard::decisionRows(strings,
        { Json::parse(R"({"decision_priority": "urgent"})"), Json::parse(R"({"decision_priority": 1})") },
        nullptr);
    EXPECT_TRUE(urgent->value(0, "urgent").toBool());
    EXPECT_FALSE(urgent->value(1, "urgent").toBool());
    delete urgent;

    const Case cases[] = {
        { R"({"number": "12/2026", "title": "Lease"})", "title", "12/2026 · Lease" },
        { R"({"number": "", "title": "Lease"})", "title", "Lease" },
        { R"({"number": 12, "title": "Lease"})", "title", "Lease" },
        { R"({"status": "open"})", "status", "open" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        RecordListModel *rows = dashboard::recentCaseRows(strings, { Json::parse(c.record) }, nullptr);
        EXPECT_EQ(rows->value(0, c.name).toString(), QString::fromUtf8(c.shown));
        delete rows;
    }

    const std::vector<Json> six(6, Json::parse(R"({"title": "x"})"));
    for (RecordListModel *rows : { dashboard::miniRows(strings, six, true, nullptr),
             dashboard::recentCaseRows(strings, six, nullptr) }) {
        EXPECT_EQ(rows->rowCount(), 4);
        delete rows;
    }
}

} // namespace
} // namespace rarade
