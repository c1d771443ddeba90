/*
 * Calls the home's rules directly with plain values, with no window, page or sign-in: columns and
 * cell sizes, calendar days, counts, quick tiles and the welcome line. Most tests run a table that
 * pairs an input with its expected result, with widths chosen on both sides of a step. The tables
 * for JSON input mix good values with wrong types, which must come out as zero, as no value or as
 * an empty set. Results that belong together are chained, as when the month's offset goes on into
 * the count of cells.
 */
#include "app/dashboard/home/dashboard_rules.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QSet>

namespace rarade::dashboard {
namespace {

TEST(DashboardRules, PiecesPerRowFollowTheWidth)
{
    struct Case {
        // A pointer to the rule under test, so one table serves all three column rules.
        int (*rule)(int);
        int width;
        int perRow;
    };
    // Each step belongs to the wider side: 800 gives three board columns and 799 two, 1100 gives
    // four action columns and 1099 two.
    const Case cases[] = {
        { boardColumns, 1000, 3 },
        { boardColumns, 800, 3 },
        { boardColumns, 799, 2 },
        { boardColumns, 540, 2 },
        { boardColumns, 539, 1 },
        { boardActionColumns, 1100, 4 },
        { boardActionColumns, 1099, 2 },
        { boardActionColumns, 600, 2 },
        { boardActionColumns, 599, 1 },
        { metricColumns, 700, 5 },
        { metricColumns, 699, 3 },
        { metricColumns, 540, 3 },
        { metricColumns, 539, 2 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.rule(c.width), c.perRow) << c.width;
    }
    // The gaps between columns come off first, one fewer than the columns: two gaps of 18 leave
    // 964, and a third of that is 321 in whole pixels.
    EXPECT_EQ(cellWidth(1000, 3, 18), (1000 - 36) / 3);
    // A single column has no gap and keeps the full width.
    EXPECT_EQ(cellWidth(539, 1, 18), 539);
    EXPECT_EQ(cellWidth(1100, 4, 12), (1100 - 36) / 4);
}

TEST(DashboardRules, TheIntercomBoxGrowsBelowANarrowWidth)
{
    struct Case {
        int width, digit, height;
    };
    // At 295 wide, digits of 10 and 20 both give 120, and 40 gives 150. One pixel less takes the
    // digit of 20 from 120 to 220, and on the narrow side a smaller digit gives a lower box, 190
    // for 10 at a width of 200.
    for (const Case c : { Case { 295, 20, 120 }, Case { 294, 20, 220 }, Case { 295, 40, 150 },
             Case { 295, 10, 120 }, Case { 200, 10, 190 } }) {
        EXPECT_EQ(intercomBoxHeight(c.width, c.digit), c.height) << c.width << " " << c.digit;
    }
}

TEST(DashboardRules, ArabicTurnsTheFirstThreePanelsAroundOnlyWhenThereAreThree)
{
    // The result lists panel indexes in the order they are placed. Two panels keep their order
    // even in Arabic, and with five the last two stay where they are.
    EXPECT_EQ(boardOrder(2, true), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(boardOrder(3, true), (std::vector<int> { 2, 1, 0 }));
    EXPECT_EQ(boardOrder(5, true), (std::vector<int> { 2, 1, 0, 3, 4 }));
    EXPECT_EQ(boardOrder(5, false), (std::vector<int> { 0, 1, 2, 3, 4 }));
}

TEST(DashboardRules, TheCalendarMonthStartsOnSaturdayInArabicAndSundayInEnglish)
{
    struct Case {
        QDate first;
        bool arabic;
        int offset, cells;
    };
    // The offset is the number of blank cells before the 1st, and the cells cover offset and days
    // in full weeks: 6 + 31 = 37 needs 42, 0 + 31 needs 35.
    const Case cases[] = {
        { QDate(2026, 8, 1), true, 0, 35 }, // a Saturday
        { QDate(2026, 8, 1), false, 6, 42 }, { QDate(2026, 5, 1), true, 6, 42 }, // a Friday, 31 days
        { QDate(2026, 5, 1), false, 5, 42 }, { QDate(2026, 3, 1), false, 0, 35 }, // a Sunday
    };
    for (const Case &c : cases) {
        const int offset = monthOffset(c.first, c.arabic);
        EXPECT_EQ(offset, c.offset) << c.first.toString(Qt::ISODate).toStdString() << c.arabic;
        EXPECT_EQ(calendarCells(offset, c.first.daysInMonth()), c.cells);
    }
    // A leap February; the calendar block's test counts its blank cells from these 29 days.
    EXPECT_EQ(QDate(2028, 2, 1).daysInMonth(), 29);
}

TEST(DashboardRules, ADayIsReadByItsUtcDateWhenItCarriesAZone)
{
    struct Case {
        Json value;
        std::optional<QDate> day;
    };
    // A time with a zone is moved to UTC before its date is taken: 23:30 at -02:00 is 01:30 on 1
    // April, and 01:00 at +04:00 is 21:00 on 31 March. Without a zone the date stays as written. A
    // number is not read as a date, even when its digits look like one.
    const Case cases[] = {
        { "2026-03-10", QDate(2026, 3, 10) },
        { "2026-03-31T22:00:00Z", QDate(2026, 3, 31) },
        { "2026-03-31T23:30:00-02:00", QDate(2026, 4, 1) },
        { "2026-04-01T01:00:00+04:00", QDate(2026, 3, 31) },
        { "2026-03-31T23:30:00", QDate(2026, 3, 31) },
        { "not a date", std::nullopt },
        { 20260310, std::nullopt },
        { nullptr, std::nullopt },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(calendarDay(&c.value), c.day) << c.value.dump();
    }
    // A null pointer stands for a field that is absent, unlike the JSON null in the table; both
    // give no day.
    EXPECT_EQ(calendarDay(nullptr), std::nullopt);
}

TEST(DashboardRules, MarkedDaysAreTheHearingsOfTheMonthShown)
{
    // Hearings are taken from both lists, and upcoming may be an object with items as here or a
    // plain array. The unreadable date and the entry without one are skipped.
    const Json answer = Json::parse(R"({
        "today_sessions": [{"scheduled_at": "2026-04-10T09:00:00Z"}, {"scheduled_at": "bad"}, {}],
        "upcoming": {"items": [{"scheduled_at": "2026-03-31T22:00:00Z"}, {"scheduled_at": "2026-03-05"}]}
    })");
    EXPECT_EQ(markedDays(answer, QDate(2026, 3, 1)), (QSet<int> { 31, 5 }));
    EXPECT_EQ(markedDays(answer, QDate(2026, 4, 1)), (QSet<int> { 10 }));
    // The year must match too, not just the month.
    EXPECT_TRUE(markedDays(answer, QDate(2025, 3, 1)).isEmpty());
    // A string where a list belongs marks nothing.
    EXPECT_TRUE(markedDays(Json::parse(R"({"upcoming": "x"})"), QDate(2026, 3, 1)).isEmpty());
}

TEST(DashboardRules, CaseCountsAreWholePositiveNumbers)
{
    // The result is ordered open, on hold, closed. A fraction is cut, not rounded, so 3.7 gives 3;
    // text and negative numbers give 0.
    const Json counts = Json::parse(R"({"open": 3.7, "on_hold": "2", "closed": -1})");
    EXPECT_EQ(caseStatusCounts(&counts), (std::array<qint64, 3> { 3, 0, 0 }));
    const Json whole = Json::parse(R"({"open": 5, "on_hold": 0, "closed": 10})");
    EXPECT_EQ(caseStatusCounts(&whole), (std::array<qint64, 3> { 5, 0, 10 }));
    // An array has no named counts, so all three are 0.
    const Json list = Json::parse("[1, 2, 3]");
    EXPECT_EQ(caseStatusCounts(&list), (std::array<qint64, 3> { 0, 0, 0 }));
}

TEST(DashboardRules, AMetricShowsOnlyANumberWithTheDecimalsItHas)
{
    struct Case {
        Json value;
        std::optional<QString> text;
    };
    // Zero is a number and is shown, unlike a missing value. A quoted number and true are not
    // numbers, so they give no text, and 12 gets no decimal point.
    const Case cases[] = {
        { 12.5, QStringLiteral("12.5") },
        { 12, QStringLiteral("12") },
        { 0, QStringLiteral("0") },
        { "5", std::nullopt },
        { nullptr, std::nullopt },
        { true, std::nullopt },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(metricText(&c.value), c.text) << c.value.dump();
    }
}

TEST(DashboardRules, QuickTilesFollowRoleAndPermissions)
{
    using Names = std::vector<std::string>;
    struct Case {
        const char *role;
        Names permissions;
        Names keys;
    };
    const Names all { "tasks.read", "tasks.write", "users.read", "devices.manage", "cases.read",
        "cases.write", "clients.read", "clients.write", "sessions.read", "sessions.write" };
    // Holding the write permission can take a tile away: sessions.read alone gives a secretary the
    // sessions tile, and adding sessions.write removes it. Tasks and devices appear for the owner
    // but not for a lawyer with the same permissions. The last row shows that today needs no
    // sessions.read.
    const Case cases[] = {
        { "SECRETARY", { "sessions.read" }, { "sessions" } },
        { "SECRETARY", { "sessions.read", "sessions.write" }, {} },
        { "LAWYER", all, { "addClient", "today", "addCase", "newTask" } },
        { "OFFICE_OWNER", all, { "tasks", "devices", "addClient", "today", "addCase", "newTask" } },
        { "OFFICE_OWNER", { "cases.read", "clients.read", "sessions.read", "tasks.read" },
            { "cases", "clients", "sessions", "today" } },
        { "LAWYER", { "devices.manage", "tasks.read", "tasks.write", "users.read" }, { "today", "newTask" } },
    };
    for (const Case &c : cases) {
        Names keys;
        const auto can = [&c](const QString &permission) {
            return std::find(c.permissions.begin(), c.permissions.end(), permission.toStdString())
                != c.permissions.end();
        };
        for (const QuickTile &tile : quickTiles(QString::fromLatin1(c.role), can)) {
            keys.emplace_back(tile.key);
        }
        // Compares the lists in order, so a tile in the wrong place fails as well as a missing
        // one.
        EXPECT_EQ(keys, c.keys) << c.role << " " << c.permissions.size();
    }
}

TEST(DashboardRules, TheWelcomeLineNamesALawyerAsSuchInArabic)
{
    const QString name = QStringLiteral("سالم");
    // The lawyer's title goes in before the name in Arabic; the English line below has none for
    // the same role.
    EXPECT_EQ(welcomeLine(true, QStringLiteral("LAWYER"), name), QStringLiteral("مرحبًا بك المحامي ") + name);
    EXPECT_EQ(welcomeLine(true, QStringLiteral("OFFICE_OWNER"), name), QStringLiteral("مرحبًا بك ") + name);
    EXPECT_EQ(welcomeLine(false, QStringLiteral("LAWYER"), QStringLiteral("Salem")),
        QStringLiteral("Welcome, Salem"));
}

TEST(DashboardRules, PendingDevicesCountOnlyAsAPositiveNumber)
{
    struct Case {
        const char *answer;
        std::optional<qint64> count;
    };
    // Zero gives no value rather than a count of 0, and so do a negative number, a quoted one, a
    // missing field and an array in place of the object.
    const Case cases[] = {
        { R"({"security_attention": {"pending_devices": 3}})", 3 },
        { R"({"security_attention": {"pending_devices": 0}})", std::nullopt },
        { R"({"security_attention": {"pending_devices": -1}})", std::nullopt },
        { R"({"security_attention": {"pending_devices": "3"}})", std::nullopt },
        { R"({"security_attention": {}})", std::nullopt },
        { R"({"security_attention": [3]})", std::nullopt },
        { "{}", std::nullopt },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pendingDevices(Json::parse(c.answer)), c.count) << c.answer;
    }
}

} // namespace
} // namespace rarade::dashboard
