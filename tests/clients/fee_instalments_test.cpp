/*
 * Runs feeInstalments over tables of schedules, first for the dates and amounts it returns, then
 * for the limit on entries and the error names it throws. Amounts go in as whole baisa and come
 * back as text with three decimals.
 */
#include "app/clients/fee_instalments.h"
#include "app/core/errors.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace rarade {
namespace {

// The months are the step between due dates, not the length of the schedule. The name is used only
// in failure messages.
struct Schedule {
    const char *name;
    QDate first;
    int months;
    qint64 instalment;
    qint64 total;
    qint64 upfront;
};

// Turns the returned records into pairs of amount and due date, so that a whole schedule compares
// at once.
std::vector<std::pair<std::string, std::string>> entries(const Schedule &s)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const Json &entry : feeInstalments(s.first, s.months, s.instalment, s.total, s.upfront)) {
        // The key order is part of the record.
        EXPECT_EQ(entry.begin().key(), "amount");
        out.emplace_back(entry.at("amount").get<std::string>(), entry.at("due_date").get<std::string>());
    }
    return out;
}

TEST(FeeInstalments, DueDatesAndAmountsOfASchedule)
{
    struct Row {
        Schedule schedule;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // Due dates count from the first date, not from the one before: 31 January gives 28 February
    // and then 31 March again. The last entry takes what is left: 100000 less three times 30000 is
    // 10000. With 4000 of 10000 paid upfront, 6000 is exactly two instalments of 3000, and no zero
    // entry follows.
    const std::vector<Row> rows = {
        { { "from the 31st, clamped each month from the first date", QDate(2026, 1, 31), 1, 30000, 100000,
              0 },
            { { "30.000", "2026-01-31" }, { "30.000", "2026-02-28" }, { "30.000", "2026-03-31" },
                { "10.000", "2026-04-30" } } },
        { { "yearly from a leap day", QDate(2028, 2, 29), 12, 1000, 5000, 0 },
            { { "1.000", "2028-02-29" }, { "1.000", "2029-02-28" }, { "1.000", "2030-02-28" },
                { "1.000", "2031-02-28" }, { "1.000", "2032-02-29" } } },
        { { "quarterly over the year's end", QDate(2026, 11, 15), 3, 1000, 3000, 0 },
            { { "1.000", "2026-11-15" }, { "1.000", "2027-02-15" }, { "1.000", "2027-05-15" } } },
        { { "upfront taken first; the last equals the full instalment", QDate(2026, 1, 1), 1, 3000, 10000,
              4000 },
            { { "3.000", "2026-01-01" }, { "3.000", "2026-02-01" } } },
        { { "one baisa left for the last", QDate(2026, 5, 9), 2, 5, 11, 0 },
            { { "0.005", "2026-05-09" }, { "0.005", "2026-07-09" }, { "0.001", "2026-09-09" } } },
    };
    for (const Row &row : rows) {
        EXPECT_EQ(entries(row.schedule), row.expected) << row.schedule.name;
    }
}

TEST(FeeInstalments, CountLimitAndRefusedSchedules)
{
    // 120 entries are still allowed. One baisa more, 120001, needs a 121st entry and is refused
    // below.
    EXPECT_EQ(feeInstalments(QDate(2026, 1, 1), 1, 1000, 120000, 0).size(), 120u);

    struct Row {
        Schedule schedule;
        const char *error;
    };
    // The second row breaks both rules, with 13 months and 1000 entries. It must report the
    // interval, so that check comes before the count.
    const std::vector<Row> rows = {
        { { "121 entries", QDate(2026, 1, 1), 1, 1000, 120001, 0 }, "too_many_instalments" },
        { { "a refused interval before the count", QDate(2026, 1, 1), 13, 1, 1000, 0 }, "invalid_schedule" },
        { { "upfront equal to the total", QDate(2026, 1, 1), 1, 1000, 5000, 5000 }, "invalid_schedule" },
        { { "upfront above the total", QDate(2026, 1, 1), 1, 1000, 5000, 6000 }, "invalid_schedule" },
        { { "negative upfront", QDate(2026, 1, 1), 1, 1000, 5000, -1 }, "invalid_schedule" },
        { { "zero total", QDate(2026, 1, 1), 1, 1000, 0, 0 }, "invalid_schedule" },
        { { "zero instalment", QDate(2026, 1, 1), 1, 0, 5000, 0 }, "invalid_schedule" },
        { { "months 0", QDate(2026, 1, 1), 0, 1000, 5000, 0 }, "invalid_schedule" },
        { { "months 13", QDate(2026, 1, 1), 13, 1000, 5000, 0 }, "invalid_schedule" },
    };
    for (const Row &row : rows) {
        const Schedule &s = row.schedule;
        try {
            (void)feeInstalments(s.first, s.months, s.instalment, s.total, s.upfront);
            // Reached when the call returns normally. The failure is recorded and the remaining
            // rows still run.
            ADD_FAILURE() << s.name << ": no failure";
        } catch (const FormatError &error) {
            EXPECT_EQ(error.text(), QLatin1String(row.error)) << s.name;
        }
    }
}

} // namespace
} // namespace rarade
