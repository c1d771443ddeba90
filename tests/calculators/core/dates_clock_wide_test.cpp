#include "app/calculators/core/calendar_date.h"
#include "app/calculators/core/oman_clock.h"
#include "app/calculators/core/wide_int.h"

#include <gtest/gtest.h>

namespace rarade {
namespace {

TEST(CalendarDateTest, AcceptsOnlyRealDaysInRange)
{
    const std::pair<const char *, bool> cases[] = {
        { "2024-02-29", true },
        { "2200-12-31", true },
        { "1900-01-01", true },
        { "2026-06-30", true },
        { "2023-02-29", false },
        { "2200-02-29", false },
        { "1899-12-31", false },
        { "2201-01-01", false },
        { "2024-13-01", false },
        { "2024-00-10", false },
        { "2024-01-00", false },
        { "2024-1-05", false },
        { " 2024-01-05", false },
        { "2024-01-05 ", false },
        { "2024/01/05", false },
        { "20240105", false },
        { "", false },
        { "+024-01-05", false },
        { "2024-01-5x", false },
    };
    for (const auto &[text, valid] : cases) {
        EXPECT_EQ(isCalendarDateText(text), valid) << text;
        EXPECT_EQ(calendarDateFromText(QStringView(QString::fromUtf8(text))).has_value(), valid) << text;
    }
    EXPECT_EQ(calendarDateFromText(std::string_view("2024-02-29")), QDate(2024, 2, 29));
    EXPECT_EQ(calendarDateText(QDate(1900, 1, 2)), "1900-01-02");
}

TEST(CalendarDateTest, MonthStepsClampToTheMonthEnd)
{
    struct Case {
        QDate from;
        int months;
        QDate to;
    };
    const Case cases[] = {
        { { 2024, 1, 31 }, 1, { 2024, 2, 29 } },
        { { 2026, 1, 31 }, 1, { 2026, 2, 28 } },
        { { 2026, 1, 31 }, 2, { 2026, 3, 31 } },
        { { 2026, 1, 31 }, 3, { 2026, 4, 30 } },
        { { 2026, 11, 15 }, 3, { 2027, 2, 15 } },
        { { 2026, 12, 1 }, 1, { 2027, 1, 1 } },
        { { 2026, 5, 31 }, 0, { 2026, 5, 31 } },
        { { 2026, 3, 31 }, -1, { 2026, 2, 28 } },
        { { 2026, 1, 15 }, -13, { 2024, 12, 15 } },
        { { 2026, 1, 15 }, 35, { 2028, 12, 15 } },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(addMonthsClamped(c.from, c.months), c.to)
            << c.from.toString(Qt::ISODate).toStdString() << " + " << c.months;
    }
}

TEST(OmanClockTest, IsFourHoursAheadOfUtc)
{
    ManualTime time(QDateTime(QDate(2026, 1, 15), QTime(19, 59, 59), Qt::UTC));
    EXPECT_EQ(omanToday(time), QDate(2026, 1, 15));
    EXPECT_EQ(omanNow(time), QDateTime(QDate(2026, 1, 15), QTime(23, 59, 59), Qt::UTC));
    time.advance(std::chrono::seconds(1));
    EXPECT_EQ(omanToday(time), QDate(2026, 1, 16));
}

TEST(WideIntTest, KeepsProductsPastSixtyFourBits)
{
    const qint64 big = 1'000'000'000'000'000'000;
    EXPECT_EQ(multiplyDivideFloor(big, 9, 10), 900'000'000'000'000'000);
    EXPECT_EQ(multiplyDivideFloor(-7, 1, 2), -4);
    EXPECT_EQ(multiplyDivideFloor(7, 1, -2), -4);
    EXPECT_EQ(multiplyModuloFloor(-7, 1, 2), 1);
    EXPECT_EQ(multiplyDivideFloor(big, 100, 1), std::nullopt);
    EXPECT_EQ(multiplyDivideFloor(1, 1, 0), std::nullopt);
    EXPECT_EQ(checkedMultiply(big, 10), std::nullopt);
    EXPECT_EQ(checkedAdd(std::numeric_limits<qint64>::max(), 1), std::nullopt);
    EXPECT_EQ(narrowToInt64(Int128(big) * 10), std::nullopt);
}

} // namespace
} // namespace rarade
