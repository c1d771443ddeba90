/*
 * Checks how work is sorted for today: the lane a single record falls into, and the list merged
 * from the dashboard and the panels. Both functions take the current moment as an argument, so the
 * fixed time below keeps the results repeatable, while the borders of the day follow Muscat time,
 * four hours ahead of UTC.
 */
#include "app/modules/today_work.h"
#include "tests/modules/module_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

const QDateTime now(QDate(2026, 3, 5), QTime(8, 0), Qt::UTC);

TEST(TodayWork, Lanes)
{
    ASSERT_TRUE(test::muscatTime);
    struct Case {
        const char *name;
        Json record;
        int lane;
    };
    // The first row is urgent as well as held and still lands in lane 3, so held is decided before
    // urgency. Priorities match whatever their case.
    const Case cases[] = {
        { "held", Json { { "status", "Held" }, { "priority", "urgent" } }, 3 },
        { "urgent", Json { { "priority", "CRITICAL" } }, 0 },
        { "due yesterday", Json { { "due_at", "2026-03-04T10:00:00Z" } }, 0 },
        { "due today", Json { { "due_at", "2026-03-05T10:00:00Z" }, { "status", "ongoing" } }, 2 },
        { "anything else", Json { { "status", "open" } }, 1 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(today_work_board::workLane(c.record, now), c.lane) << c.name;
    }
}

TEST(TodayWork, EachRecordOnceFromReadableModules)
{
    // Task 1 and session 1 both stay, so a record is known by module and id together. The one
    // without an id is left out.
    const Json dashboard { { "today_tasks",
                               Json::array({ Json { { "id", 1 }, { "title", "File brief" } } }) },
        { "today_sessions",
            Json::array({ Json {
                { "id", 1 }, { "case_number", "2026/3" }, { "scheduled_at", "2026-03-05T06:00:00Z" } } }) },
        { "upcoming", Json::array({ Json { { "id", 1 } }, Json { { "title", "no id" } } }) } };
    // Task 1 comes up again here but is listed once, with the dashboard's title. Task 2 is due on
    // a later day and drops out. Task 3 is due at 21:00 UTC on 4 March, which is 01:00 on 5 March
    // in Muscat, so it counts as today.
    const Json panels { { "recent_tasks",
        Json::array({ Json { { "id", 1 }, { "due_at", "2026-03-05T09:00:00Z" } },
            Json { { "id", 2 }, { "title", "Later" }, { "due_at", "2026-03-09T09:00:00Z" } },
            Json { { "id", 3 }, { "title", "Today" }, { "due_at", "2026-03-04T21:00:00Z" } } }) } };
    struct Case {
        const char *name;
        QStringList permissions;
        QStringList items;
    };
    const Case cases[] = {
        { "both", { QStringLiteral("tasks.read"), QStringLiteral("sessions.read") },
            { QStringLiteral("tasks:File brief"), QStringLiteral("sessions:2026/3"),
                QStringLiteral("tasks:Today") } },
        { "without tasks.read", { QStringLiteral("sessions.read") }, { QStringLiteral("sessions:2026/3") } },
    };
    for (const Case &c : cases) {
        const auto can = [&c](const QString &permission) { return c.permissions.contains(permission); };
        QStringList items;
        for (const TodayWorkItem &item : todayWorkItems(dashboard, panels, can, now)) {
            items << item.module + QLatin1Char(':') + item.title;
        }
        EXPECT_EQ(items, c.items) << c.name;
    }
}

} // namespace
} // namespace rarade
