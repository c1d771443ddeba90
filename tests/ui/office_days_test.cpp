/*
 * Checks that office dates follow the day in Oman, four hours ahead of UTC, whatever time zone the
 * machine is in. The label and payload tests run once for each zone in the list at the end, with
 * the fixture switching TZ around each run. The week test works on plain QDate values, so it needs
 * no zone and runs once.
 */
#include "app/ui/office_days.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <ctime>

namespace rarade::forms {
namespace {

// Runs each case under a machine time zone given by TZ, then puts the old one back.
class OfficeDaysTest : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // Remembered separately because qgetenv returns an empty array both for an unset variable
        // and for an empty one.
        hadZone_ = qEnvironmentVariableIsSet("TZ");
        oldZone_ = qgetenv("TZ");
        qputenv("TZ", GetParam());
        // The C library keeps its own copy of the zone settings, so it has to read TZ again after
        // each change.
        tzset();
    }
    void TearDown() override
    {
        if (hadZone_) {
            qputenv("TZ", oldZone_);
        } else {
            // Writing back an empty value would leave TZ set, which is not the same as having no
            // TZ.
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    bool hadZone_ = false;
    QByteArray oldZone_;
};

TEST_P(OfficeDaysTest, LabelIsTheDayInOman)
{
    struct Case {
        const char *value;
        const char *day;
    };
    // The day turns at 20:00 UTC: 19:59:59Z is still 23:59:59 on the 10th in Oman, and one second
    // later it is the 11th. Other offsets are converted first, so 01:00+05:00 is 20:00Z on the 9th
    // and therefore midnight on the 10th. A bare date is kept as it is, and unreadable text gives
    // a dash.
    const Case cases[] = {
        { "2024-03-10T22:30:00Z", "2024-03-11" },
        { "2024-03-10T19:59:59Z", "2024-03-10" },
        { "2024-03-10T20:00:00Z", "2024-03-11" },
        { "2024-03-10T23:59:59+04:00", "2024-03-10" },
        { "2024-03-10T01:00:00+05:00", "2024-03-10" },
        { "2024-03-10T20:00:00.250-04:00", "2024-03-11" },
        { "2024-12-31T21:00:00Z", "2025-01-01" },
        { "2024-03-10", "2024-03-10" },
        { "garbage", "—" },
        { "", "—" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(officeDayLabel(QString::fromLatin1(c.value)), QString::fromUtf8(c.day)) << c.value;
    }
    // A null pointer and a JSON value that is not a string give the same dash as unreadable text.
    EXPECT_EQ(officeDayLabel(nullptr), QString::fromUtf8("—"));
    const Json number = 20240310;
    EXPECT_EQ(officeDayLabel(&number), QString::fromUtf8("—"));
}

TEST_P(OfficeDaysTest, PayloadCarriesTheOmanOffset)
{
    struct Case {
        const char *key;
        const char *day;
        std::optional<QString> initial;
        const char *payload;
    };
    // Keys that mark an end get the last second of the day; starts_at and date_total get its
    // first. An initial value is returned unchanged, offset included, if it falls on the chosen
    // day in Oman: 2024-04-30T21:00:00Z is 01:00 on 1 May there. With another day, or an initial
    // value without a time, the default time is used.
    const Case cases[] = {
        { "valid_to", "2024-05-01", std::nullopt, "2024-05-01T23:59:59+04:00" },
        { "starts_at", "2024-05-01", std::nullopt, "2024-05-01T00:00:00+04:00" },
        { "due_at", "2024-05-01", std::nullopt, "2024-05-01T23:59:59+04:00" },
        { "expires_at", "2024-05-01", std::nullopt, "2024-05-01T23:59:59+04:00" },
        { "ends_at", "2024-05-01", std::nullopt, "2024-05-01T23:59:59+04:00" },
        { "suspended_until", "2024-05-01", std::nullopt, "2024-05-01T23:59:59+04:00" },
        { "date_total", "2024-05-01", std::nullopt, "2024-05-01T00:00:00+04:00" },
        { "due_at", "2024-05-01", QStringLiteral("2024-05-01T10:15:00+04:00"), "2024-05-01T10:15:00+04:00" },
        { "due_at", "2024-05-01", QStringLiteral("2024-04-30T21:00:00Z"), "2024-04-30T21:00:00Z" },
        { "due_at", "2024-05-02", QStringLiteral("2024-05-01T10:15:00+04:00"), "2024-05-02T23:59:59+04:00" },
        { "starts_at", "2024-05-01", QStringLiteral("2024-05-01"), "2024-05-01T00:00:00+04:00" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(officeDayPayload(QString::fromLatin1(c.key), QString::fromLatin1(c.day), c.initial),
            QString::fromLatin1(c.payload))
            << c.key << " " << c.initial.value_or(QString()).toStdString();
    }
}

TEST(OfficeWeekTest, WeeksStartOnTheSundayAtOrBeforeTheDay)
{
    struct Case {
        const char *name;
        QDate day;
        QDate sunday;
    };
    // QDate numbers Sunday as 7, so a Sunday is the case where stepping back by that number would
    // wrongly land a week early. Wednesday 1 January 2025 goes back three days, into the previous
    // year.
    const Case cases[] = {
        { "a Sunday is its own start", QDate(2025, 1, 5), QDate(2025, 1, 5) },
        { "a Saturday ends the week", QDate(2025, 1, 11), QDate(2025, 1, 5) },
        { "a Friday", QDate(2025, 1, 10), QDate(2025, 1, 5) },
        { "a Monday", QDate(2025, 1, 6), QDate(2025, 1, 5) },
        { "a Wednesday at the year's turn", QDate(2025, 1, 1), QDate(2024, 12, 29) },
        { "a Saturday before the turn", QDate(2022, 12, 31), QDate(2022, 12, 25) },
        { "a leap day", QDate(2024, 2, 29), QDate(2024, 2, 25) },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(officeWeekStart(c.day), c.sunday) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(MachineZones, OfficeDaysTest,
    ::testing::Values("UTC", "Asia/Muscat", "America/New_York"), [](const auto &info) {
        // GoogleTest allows only letters, digits and underscores in these names, so Asia/Muscat
        // becomes Asia_Muscat.
        std::string name = info.param;
        for (char &ch : name) {
            if (ch == '/') {
                ch = '_';
            }
        }
        return name;
    });

} // namespace
} // namespace rarade::forms
