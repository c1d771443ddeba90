/*
 * Checks how tasks and hearings become a register: the status drawn from a record's fields, the
 * chips that count and filter, the strips for the rows, and the weekly view that narrows hearings
 * to an Oman week or day. No server takes part: records are built in memory, turned into a model
 * by work_rows and handed to a widget together with a manual clock. The widgets follow that model,
 * so a test changes the records or the filter and then looks at the strips again. Record times are
 * in UTC and are judged by the date in Oman, four hours ahead.
 */
#include "app/cases/register_rows.h"
#include "app/cases/register_status.h"
#include "app/cases/weekly_sessions.h"
#include "app/cases/work_register.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/ui/palette.h"
#include "app/ui/theme.h"
#include "tests/ui/kit/drawn_text.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSet>
#include <QTest>

namespace rarade {
namespace {

// Gives a braced list of name and value pairs the type Json, which nlohmann reads as an object, so
// records can be written inline.
Json record(Json fields)
{
    return fields;
}

// Held and cancelled are settled before the date is looked at, so a cancelled task from January is
// not late. A pending decision counts for hearings alone. A missing or unreadable date leaves the
// record pending, never late.
TEST(RegisterStatus, FollowsTheRecordAndTheOfficeDay)
{
    const QString today = QStringLiteral("2026-03-05");
    struct Case {
        const char *name;
        Json record;
        bool hearings;
        RegisterStatus status;
    };
    const Case cases[] = {
        { "task due yesterday", record({ { "due_at", "2026-03-04" } }), false, RegisterStatus::late },
        // 20:30 UTC on the 4th is already the 5th in Oman.
        { "task due today in Oman", record({ { "due_at", "2026-03-04T20:30:00Z" } }), false,
            RegisterStatus::pending },
        { "undated task", record({ { "title", "x" } }), false, RegisterStatus::pending },
        { "past hearing awaiting its decision",
            record({ { "scheduled_at", "2026-03-01T06:00:00Z" }, { "needs_decision", true } }), true,
            RegisterStatus::decision },
        { "past hearing", record({ { "scheduled_at", "2026-03-01T06:00:00Z" } }), true,
            RegisterStatus::late },
        { "held hearing of any date",
            record({ { "scheduled_at", "2026-03-01T06:00:00Z" }, { "status", "held" } }), true,
            RegisterStatus::done },
        { "cancelled before done", record({ { "status", "cancelled" }, { "due_at", "2026-01-01" } }), false,
            RegisterStatus::cancelled },
        { "unreadable date", record({ { "due_at", "soon" } }), false, RegisterStatus::pending },
        { "a task's needs_decision is ignored",
            record({ { "due_at", "2026-03-01" }, { "needs_decision", true } }), false, RegisterStatus::late },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(register_status::of(c.record, c.hearings, today), c.status) << c.name;
    }
}

class WorkRegisterTest : public ::testing::Test {
protected:
    // 08:00 UTC is noon in Oman, so the date is 5 March in both zones.
    ManualTime time_ { QDateTime(QDate(2026, 3, 5), QTime(8, 0), Qt::UTC) };
    // Filter chips are told from the other buttons, strips and paging among them, by their
    // "filter-" object name.
    QStringList chipLabels(const WorkRegister &work) const
    {
        QStringList out;
        for (QAbstractButton *chip : work.findChildren<QAbstractButton *>()) {
            if (chip->objectName().startsWith(QStringLiteral("filter-"))) {
                out << chip->text();
            }
        }
        return out;
    }
};

// The counts on the chips cover all records, whatever filter is on, while the strips show the
// filtered ones.
TEST_F(WorkRegisterTest, ChipsCountEachStatusAndFilterTheStrips)
{
    std::vector<Json> tasks { record({ { "id", "1" }, { "title", "Late" }, { "due_at", "2026-03-01" } }),
        record({ { "id", "2" }, { "title", "Open" } }),
        record({ { "id", "3" }, { "title", "Done" }, { "status", "done" } }) };
    std::vector<Json> opened;
    WorkRegister work(
        work_rows::model(tasks, false, false), false, false,
        [&opened](const Json &r) { opened.push_back(r); }, time_);
    EXPECT_EQ(chipLabels(work).join(QLatin1Char('|')),
        QStringLiteral("All · 3|Pending · 1|Completed · 1|Overdue · 1"))
        << "no decision chip for tasks, no cancelled chip without a cancelled record";
    work.setStatusFilter(RegisterStatus::late);
    ASSERT_EQ(work.strips().size(), 1);
    EXPECT_EQ(work.strips().front()->objectName(), QStringLiteral("work-1"));
    // A click hands the callback the whole record, not just its id.
    QTest::mouseClick(work.strips().front(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), tasks[0]);

    tasks.push_back(record({ { "id", "4" }, { "title", "Off" }, { "status", "cancelled" } }));
    work.records().reset(tasks);
    EXPECT_EQ(work.statusFilter(), RegisterStatus::late) << "new records keep the chosen chip";
    EXPECT_TRUE(chipLabels(work).contains(QStringLiteral("Cancelled · 1")));
    work.setStatusFilter(std::nullopt);
    // The two records come back in the opposite order, so the first strip has to become work-2.
    // Stale strips would still begin with work-1.
    work.records().update({ tasks[1], tasks[0] });
    ASSERT_EQ(work.strips().size(), 2) << "rows changed in place are drawn again";
    EXPECT_EQ(work.strips().front()->objectName(), QStringLiteral("work-2"));
    work.setStatusFilter(RegisterStatus::done);
    work.records().reset({});
    // With no records left the register shows a label instead of an empty space, even though the
    // filter is still on.
    EXPECT_NE(work.findChild<QLabel *>(QStringLiteral("noWork")), nullptr);
}

// Thousands of records make one page of strips; the chips still count them all, and a filter starts
// again on its first page.
TEST_F(WorkRegisterTest, StripsAreBuiltOnlyForThePageInView)
{
    std::vector<Json> tasks;
    // Odd ids are due on 1 March and so late on the 5th; even ids are due on the 9th and pending.
    // That makes 2500 of each.
    for (int i = 0; i < 5000; ++i) {
        tasks.push_back(record({ { "id", std::to_string(i) }, { "title", "Task" },
            { "due_at", i % 2 ? "2026-03-01" : "2026-03-09" } }));
    }
    WorkRegister work(work_rows::model(tasks, false, false), false, false, {}, time_);
    EXPECT_TRUE(chipLabels(work).contains(QStringLiteral("All · 5000")));
    EXPECT_EQ(work.strips().size(), LocalResultsPage::pageSize);
    // A strip for each record would need at least 5000 widgets, so this bound fails if they are
    // not built page by page.
    EXPECT_LT(work.findChildren<QWidget *>().size(), 400);
    auto *pages = work.findChild<LocalResultsPage *>(QStringLiteral("workPages"));
    ASSERT_NE(pages, nullptr);
    pages->setPageIndex(1);
    ASSERT_EQ(work.strips().size(), LocalResultsPage::pageSize);
    // Pages are counted from 0 and hold 20 strips, so the second page begins with record 20.
    EXPECT_EQ(work.strips().front()->objectName(), QStringLiteral("work-20"));
    work.setStatusFilter(RegisterStatus::late);
    ASSERT_EQ(work.strips().size(), LocalResultsPage::pageSize);
    // The filter was set while the second page was open. The first late record, id 1, shows that
    // the view went back to the first page.
    EXPECT_EQ(work.strips().front()->objectName(), QStringLiteral("work-1"));
    // 2500 late records at 20 a page make 125 pages.
    EXPECT_EQ(work.findChild<LocalResultsPage *>(QStringLiteral("workPages"))->pageCount(), 125);
}

TEST_F(WorkRegisterTest, AMegabyteTitleIsCutAndKeptWhole)
{
    // 1 << 20 is 1048576 characters. They are ASCII, so the size in bytes equals the length of the
    // QString compared below.
    const std::string title(1 << 20, 'x');
    WorkRegister work(work_rows::model({ record({ { "id", "1" }, { "title", title } }) }, false, false),
        false, false, {}, time_);
    ASSERT_EQ(work.strips().size(), 1);
    for (const QLabel *label : work.findChildren<QLabel *>()) {
        // Checked for every label in the register, not just the title. One character beyond the
        // cut is allowed.
        EXPECT_LE(label->text().size(), text_cut::shownLength + 1);
    }
    // The strip keeps the uncut text as a property, so nothing is lost by shortening the label.
    EXPECT_EQ(work.strips().front()->property("fullText").toString().size(), qsizetype(title.size()));
}

// The flags after the record are hearings and then Arabic. The hearing has a follow-up lawyer but
// none of its own, so its subtitle names Amal and still says it awaits assignment. 21:00 UTC on 4
// March is 01:00 on the 5th in Oman, the date shown.
TEST_F(WorkRegisterTest, HearingStripsNameTheCaseAndTheLawyers)
{
    const Json hearing
        = record({ { "case_number", "2026/7" }, { "client_name", "Salim" }, { "court", "Muscat" },
            { "followup_lawyer_name", "Amal" }, { "scheduled_at", "2026-03-04T21:00:00Z" } });
    EXPECT_EQ(work_rows::title(hearing, true, false), QStringLiteral("Case 2026/7 · Salim"));
    EXPECT_EQ(work_rows::subtitle(hearing, true, false),
        QStringLiteral("Muscat · Ongoing case lawyer · Amal · Awaiting assignment · 2026-03-05"));
    // A case number of the wrong type is treated as missing and gives a dash, not an exception.
    // The missing client leaves nothing after the separator.
    EXPECT_EQ(work_rows::title(record({ { "case_number", Json::array() } }), true, false),
        QStringLiteral("Case — · "));
    EXPECT_EQ(
        work_rows::subtitle(record({ { "kind", "followup" }, { "status", "in_progress" } }), false, true),
        QStringLiteral("متابعة · قيد التنفيذ · بلا تاريخ"));
}

// Comparing the label's text would not be enough: in right-to-left text the parts of a date can be
// drawn in another order than they are stored. The check is therefore on what the shown label
// draws.
TEST_F(WorkRegisterTest, ArabicStripsShowTheirDaysAsWritten)
{
    struct Case {
        const char *name;
        bool hearings;
        Json record;
    };
    for (const Case &c : { Case { "hearing", true,
                               record({ { "id", "1" }, { "court", "محكمة مسقط" },
                                   { "scheduled_at", "2026-12-27T06:00:00Z" } }) },
             Case { "task", false,
                 record({ { "id", "2" }, { "title", "مذكرة" }, { "status", "in_progress" },
                     { "due_at", "2026-12-27" } }) } }) {
        WorkRegister work(work_rows::model({ c.record }, c.hearings, true), true, c.hearings, {}, time_);
        work.setLayoutDirection(Qt::RightToLeft);
        work.resize(700, 400);
        // Shown at a fixed size so that the labels are laid out before their drawing is examined.
        work.show();
        ASSERT_EQ(work.strips().size(), 1) << c.name;
        auto *subtitle = work.strips().front()->findChild<QLabel *>(QStringLiteral("subtitle"));
        ASSERT_NE(subtitle, nullptr) << c.name;
        EXPECT_TRUE(test::drawsAsWritten(
            subtitle, work_rows::subtitle(c.record, c.hearings, true), QStringLiteral("2026-12-27")))
            << c.name;
    }
}

// The default status counts as upcoming when the time lies ahead; "cancelled" does not.
Json hearingAt(const char *id, const char *at, const char *status = "scheduled")
{
    return record({ { "id", id }, { "scheduled_at", at }, { "status", status } });
}

// A Sunday begins its own week, and Saturday 7 March goes back six days to the 1st. The time of
// day is dropped: the result is midnight.
TEST(WeeklySessionsDates, WeeksStartOnSundayInOman)
{
    struct Case {
        QDateTime time;
        QDate sunday;
    };
    for (const Case &c : { Case { QDateTime(QDate(2026, 3, 1), QTime(15, 0), Qt::UTC), QDate(2026, 3, 1) },
             Case { QDateTime(QDate(2026, 3, 7), QTime(1, 0), Qt::UTC), QDate(2026, 3, 1) },
             Case { QDateTime(QDate(2026, 3, 4), QTime(0, 0), Qt::UTC), QDate(2026, 3, 1) } }) {
        EXPECT_EQ(WeeklySessions::week(c.time), QDateTime(c.sunday, QTime(0, 0), Qt::UTC))
            << c.time.toString().toStdString();
    }
    // 22:00 UTC on Saturday 7 March is Sunday 02:00 in Oman: the next week.
    const auto oman = WeeklySessions::omanDate(hearingAt("h", "2026-03-07T22:00:00Z"));
    ASSERT_TRUE(oman.has_value());
    // The Oman clock time is carried in a value marked UTC: 22:00 becomes 02:00 on the next day.
    // week() expects such a shifted time; the raw 7 March 22:00 would give the week of 1 March.
    EXPECT_EQ(*oman, QDateTime(QDate(2026, 3, 8), QTime(2, 0), Qt::UTC));
    EXPECT_EQ(WeeklySessions::week(*oman).date(), QDate(2026, 3, 8));
    EXPECT_FALSE(WeeklySessions::omanDate(hearingAt("h", "later")).has_value());
}

class WeeklySessionsTest : public ::testing::Test {
protected:
    // Thursday 5 March 2026, in the week of Sunday 1 March.
    ManualTime time_ { QDateTime(QDate(2026, 3, 5), QTime(8, 0), Qt::UTC) };
};

// With no hearing ahead, the view opens on the present week, that of 1 March. Otherwise the
// earliest hearing ahead that is not cancelled decides: 15 April is a Wednesday, so its week
// begins on 12 April.
TEST_F(WeeklySessionsTest, OpensOnTheWeekOfTheNextUpcomingHearing)
{
    struct Case {
        const char *name;
        std::vector<Json> hearings;
        QDate week;
    };
    const Case cases[] = {
        { "only past hearings",
            { hearingAt("a", "2026-02-10T06:00:00Z"), hearingAt("b", "2026-02-20T06:00:00Z") },
            QDate(2026, 3, 1) },
        { "a lone hearing next month", { hearingAt("a", "2026-04-15T06:00:00Z") }, QDate(2026, 4, 12) },
        { "a cancelled hearing is not upcoming",
            { hearingAt("a", "2026-03-20T06:00:00Z", "cancelled"), hearingAt("b", "2026-04-15T06:00:00Z") },
            QDate(2026, 4, 12) },
        { "the earliest upcoming whatever the order",
            { hearingAt("a", "2026-04-15T06:00:00Z"), hearingAt("b", "2026-03-10T06:00:00Z") },
            QDate(2026, 3, 8) },
    };
    for (const Case &c : cases) {
        WeeklySessions weekly(work_rows::weekModel(c.hearings, false), false, {}, time_);
        EXPECT_EQ(weekly.shownWeek().date(), c.week) << c.name;
    }
}

// The clock stands at 5 March and the next hearing is on the 8th, so the view opens on 8 to 14
// March with three of the four hearings.
TEST_F(WeeklySessionsTest, DaysAndWeeksNarrowTheList)
{
    const std::vector<Json> hearings { hearingAt("sun", "2026-03-08T06:00:00Z"),
        hearingAt("tue1", "2026-03-10T06:00:00Z"), hearingAt("tue2", "2026-03-10T09:00:00Z"),
        hearingAt("later", "2026-03-17T06:00:00Z") };
    WeeklySessions weekly(work_rows::weekModel(hearings, false), false, {}, time_);
    EXPECT_EQ(weekly.header()->text(), QStringLiteral("Weekly hearings · 3"));
    EXPECT_EQ(weekly.range()->text(), QStringLiteral("8/3/2026 — 14/3/2026"));
    EXPECT_EQ(weekly.work()->strips().size(), 3);

    // Days count from Sunday as 0, so 2 is Tuesday 10 March with its two hearings.
    weekly.chooseDay(2);
    EXPECT_EQ(weekly.work()->strips().size(), 2);
    weekly.chooseDay(2);
    EXPECT_FALSE(weekly.selectedDay().has_value()) << "the selected day again shows the week";
    // A day is chosen first so that the move to the next week has one to clear.
    weekly.chooseDay(0);
    weekly.nextWeek();
    EXPECT_FALSE(weekly.selectedDay().has_value()) << "another week clears the day";
    EXPECT_EQ(weekly.shownWeek().date(), QDate(2026, 3, 15));
    EXPECT_EQ(weekly.work()->strips().size(), 1);
    weekly.setAllWeeks(true);
    EXPECT_EQ(weekly.work()->strips().size(), 4);
    // Returns to the clock's week, not to the one the view opened on, and also leaves the display
    // of all weeks.
    weekly.thisWeek();
    EXPECT_EQ(weekly.shownWeek().date(), QDate(2026, 3, 1));
    EXPECT_FALSE(weekly.allWeeks());

    // The header counts the hearings of the shown week, so it follows the new records while the
    // week stays.
    weekly.hearings().reset({ hearingAt("x", "2026-03-02T06:00:00Z") });
    EXPECT_EQ(weekly.shownWeek().date(), QDate(2026, 3, 1)) << "the chosen week holds with new records";
    EXPECT_EQ(weekly.header()->text(), QStringLiteral("Weekly hearings · 1"));
}

} // namespace
} // namespace rarade
