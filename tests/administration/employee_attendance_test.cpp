// The employee timesheet and the own-salary panel over the fake office server: hours and minutes,
// which shifts fall on a day, month and day steps in Oman days, one read a month, the newest read
// only, the failure lines, and the Arabic layout.
#include "app/administration/employee_attendance.h"
#include "app/administration/own_salary.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/page/record_list_model.h"
#include "tests/administration/attendance_test_support.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

const QByteArray timesheetPath = "/api/v1/administration/attendance/timesheet";
const QByteArray salaryPath = "/api/v1/administration/attendance/salary";

// An open shift has no ended_local key at all rather than a null one, which is what leaving out
// the second argument gives.
Json shift(const char *started, const char *ended = nullptr)
{
    Json record { { "started_local", started } };
    if (ended) {
        record["ended_local"] = ended;
    }
    return record;
}

// Seconds are cut down to whole minutes, not rounded: 3599 is 59 minutes and 59 seconds and shows
// 0:59. Hours run past a day, so 90000 / 3600 gives 25:00. A value that is not a number, even the
// text "3600", and a negative count fall back to 0:00.
TEST(Timesheet, DurationWritesWholeHoursAndPaddedMinutes)
{
    const struct {
        Json seconds;
        const char *shown;
    } cases[] = {
        { 0, "0:00" },
        { 3599, "0:59" },
        { 90000, "25:00" },
        { nullptr, "0:00" },
        { 3660.9, "1:01" },
        { "3600", "0:00" },
        { -60, "0:00" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(timesheet::duration(&c.seconds), QString::fromLatin1(c.shown)) << c.seconds.dump();
    }
    EXPECT_EQ(timesheet::duration(nullptr), QStringLiteral("0:00"));
}

// A day runs from its midnight up to, but not including, the next one. A shift shows when it
// starts before the day's end and ends after the day's start, so one ending at 2026-03-06T00:00:00
// belongs to the 5th alone. With no end it shows from its start day onwards. An unusable start or
// an end without its time hides the shift.
TEST(Timesheet, AShiftShowsOnEachDayItRunsInto)
{
    const QDate fifth(2026, 3, 5), sixth(2026, 3, 6), ninth(2026, 3, 9);
    const struct {
        const char *name;
        Json shift;
        QDate day;
        bool shown;
    } cases[] = {
        { "night shift, its first day", shift("2026-03-05T22:00:00", "2026-03-06T02:00:00"), fifth, true },
        { "night shift, its second day", shift("2026-03-05T22:00:00", "2026-03-06T02:00:00"), sixth, true },
        { "an end at midnight stays off that day", shift("2026-03-05T18:00:00", "2026-03-06T00:00:00"), sixth,
            false },
        { "an end at midnight keeps its own day", shift("2026-03-05T18:00:00", "2026-03-06T00:00:00"), fifth,
            true },
        { "open shift, its start day", shift("2026-03-05T08:00:00"), fifth, true },
        { "open shift, a later day", shift("2026-03-05T08:00:00"), ninth, true },
        { "open shift, the day before", shift("2026-03-05T08:00:00"), QDate(2026, 3, 4), false },
        { "a start the next midnight", shift("2026-03-06T00:00:00", "2026-03-06T05:00:00"), fifth, false },
        { "an end too short to compare", shift("2026-03-05T08:00:00", "2026-03-05"), fifth, false },
        { "no start", Json { { "ended_local", "2026-03-05T17:00:00" } }, fifth, false },
        { "a start that is not a text", Json { { "started_local", 20260305 } }, fifth, false },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(timesheet::overlapsDay(c.shift, c.day), c.shown) << c.name;
    }
}

// The day is first held to the length of the target month, then to office today. 31 March one
// month back gives 28 February, or 29 in the leap year 2024; 31 January one month on would give 28
// February 2026, but with today at the 10th it ends there.
TEST(Timesheet, MonthStepsHoldTheDayToTheMonthAndToOfficeToday)
{
    const QDate may(2026, 5, 20);
    const struct {
        QDate selected;
        int months;
        QDate today;
        QDate result;
    } cases[] = {
        { QDate(2026, 3, 31), -1, may, QDate(2026, 2, 28) },
        { QDate(2024, 3, 31), -1, may, QDate(2024, 2, 29) },
        { QDate(2026, 3, 31), +1, may, QDate(2026, 4, 30) },
        { QDate(2026, 1, 31), +1, QDate(2026, 2, 10), QDate(2026, 2, 10) },
        { QDate(2025, 12, 15), +1, may, QDate(2026, 1, 15) },
        { QDate(2026, 1, 15), -1, may, QDate(2025, 12, 15) },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(timesheet::changeMonth(c.selected, c.months, c.today), c.result)
            << c.selected.toString(Qt::ISODate).toStdString() << " " << c.months;
    }
}

// The moment is taken from the text as it stands: the +04:00 offset is dropped, not applied, so
// 08:30 stays 08:30. A number, a missing field or a text that stops too early gives a dash.
TEST(Timesheet, MomentsReadAsDateAndMinute)
{
    const Json record { { "started_local", "2026-03-05T08:30:00+04:00" }, { "ended_local", 17 } };
    EXPECT_EQ(timesheet::shiftMoment(record, "started_local"), QStringLiteral("2026-03-05 08:30"));
    EXPECT_EQ(timesheet::shiftMoment(record, "ended_local"), QStringLiteral("—"));
    // Fifteen characters, one short of the sixteen that a date, the T and a full HH:mm take.
    EXPECT_EQ(timesheet::shiftMoment(shift("2026-03-05T08:3"), "started_local"), QStringLiteral("—"));
    EXPECT_EQ(timesheet::shiftMoment(record, "missing"), QStringLiteral("—"));
}

// The figures agree with each other: 30600 + 39600 + 28800 seconds make the 99000 of the month,
// and the night shift of 11 hours counts in full on the 5th, where it starts. A place whose name
// is a number and an entry that is a plain text are mixed in to show that they are passed over.
// The shift of the 10th is still open.
Json march()
{
    return Json { { "employee_name", "Maryam Al-Kindi" }, { "worked_seconds", 99000 },
        { "worked_seconds_by_day",
            Json { { "2026-03-10", 28800 }, { "2026-03-02", 30600 }, { "2026-03-05", 39600 } } },
        { "shifts",
            Json::array({ Json { { "started_local", "2026-03-02T08:00:00" },
                              { "ended_local", "2026-03-02T16:30:00" },
                              { "start_location", Json { { "name", "Al Khuwair office" } } },
                              { "end_location", Json { { "name", "Muscat Primary Court" } } } },
                Json { { "started_local", "2026-03-05T22:00:00" }, { "ended_local", "2026-03-06T09:00:00" },
                    { "start_location", Json { { "name", 7 } } } },
                "not a shift", Json { { "started_local", "2026-03-10T08:00:00" } } }) } };
}

class EmployeeAttendanceTest : public test::AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        server_->route("GET", timesheetPath, jsonReply(march()));
    }
    // Returns once the first read has ended, well or badly. Passing std::nullopt opens the panel
    // without an employee id, which is different from leaving the argument out. Tests fetch a new
    // reference after closePage().
    EmployeeAttendancePanel &loaded(std::optional<QString> employeeId = QStringLiteral("emp-4"))
    {
        // 10 March 2026 in Oman, unless the test set its own time first.
        if (!clockSet_) {
            // 06:00 UTC is 10:00 in Oman, four hours ahead, so both agree on the date and the zone
            // plays no part in tests that do not set a time.
            setClock("2026-03-10T06:00:00Z");
        }
        auto &panel = open<EmployeeAttendancePanel>(std::move(employeeId));
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value and this method
        // must return a reference.
        EXPECT_TRUE(processUntil([&] { return settled(panel); }));
        return panel;
    }
    // Everything but loading counts as settled, a failed read included, so a wait on this ends in
    // either case and the test must check the outcome itself.
    bool settled(const EmployeeAttendancePanel &panel) const
    {
        return panel.controller().state().status != PageController::Status::loading;
    }
    void setClock(const char *isoUtc)
    {
        at(isoUtc);
        clockSet_ = true;
    }
    std::vector<test::FakeRequest> reads() const { return requestsTo(timesheetPath, "GET"); }
    bool clockSet_ = false;
    // Clicks and waits for any read the click starts to end.
    void click(QWidget *widget, EmployeeAttendancePanel &panel)
    {
        // The line takes the click inside its laid-out place.
        test::settleWidgets();
        // Day lines come as plain QWidget pointers, which have no click() of their own, so a mouse
        // event is sent.
        QTest::mouseClick(widget, Qt::LeftButton);
        EXPECT_TRUE(processUntil([&] { return settled(panel); }));
    }
};

TEST_F(EmployeeAttendanceTest, ReadsTheOfficeMonthWithTheEmployeeWhenGiven)
{
    const struct {
        std::optional<QString> employeeId;
    } cases[] = { { QStringLiteral("emp-4") }, { std::nullopt } };
    for (const auto &c : cases) {
        closePage();
        const size_t before = reads().size();
        loaded(c.employeeId);
        ASSERT_EQ(reads().size(), before + 1);
        const test::FakeRequest read = reads().back();
        EXPECT_EQ(queryValue(read, "month"), QStringLiteral("2026-03-01"));
        // queryValue() gives an empty text for an absent parameter as well, so hasQuery() is what
        // proves that employee_id is left out and not sent empty.
        EXPECT_EQ(hasQuery(read, "employee_id"), c.employeeId.has_value());
        EXPECT_EQ(queryValue(read, "employee_id"), c.employeeId.value_or(QString()));
    }
}

TEST_F(EmployeeAttendanceTest, TheMonthShowsItsDaysInDateOrderAndEveryShift)
{
    auto &panel = loaded();
    EXPECT_EQ(panel.monthLabel()->text(), QStringLiteral("2026-03"));
    EXPECT_EQ(panel.nameLabel()->text(), QStringLiteral("Maryam Al-Kindi"));
    EXPECT_EQ(panel.hoursLabel()->text(), QStringLiteral("Monthly hours: 27:30"));
    EXPECT_EQ(panel.dayLines(),
        (QStringList { QStringLiteral("2026-03-02 8:30"), QStringLiteral("2026-03-05 11:00"),
            QStringLiteral("2026-03-10 8:00") }));
    // Places that are not texts are left out; an open shift ends in a dash.
    EXPECT_EQ(panel.shiftLines(),
        (QStringList { QStringLiteral("2026-03-02 08:00 ← 2026-03-02 16:30"),
            QStringLiteral("Al Khuwair office · Muscat Primary Court"),
            QStringLiteral("2026-03-05 22:00 ← 2026-03-06 09:00"), QStringLiteral("2026-03-10 08:00 ← —") }));
    EXPECT_FALSE(panel.noShiftsLabel()->isVisible());
    EXPECT_FALSE(panel.dayBar()->isVisible());
    EXPECT_TRUE(panel.previousMonthButton()->isEnabled());
    EXPECT_FALSE(panel.nextMonthButton()->isEnabled());
}

TEST_F(EmployeeAttendanceTest, ADayLineOpensItsDayUnlessItComesAfterOfficeToday)
{
    Json answer = march();
    answer["worked_seconds_by_day"]["2026-03-11"] = 3600;
    answer["worked_seconds_by_day"]["not a day"] = 60;
    server_->route("GET", timesheetPath, jsonReply(answer));
    auto &panel = loaded();
    // Three days of March, tomorrow and the key that is no date, in that order, as letters sort
    // after digits. The indexes used below rest on this.
    const std::vector<QWidget *> lines = panel.dayLineWidgets();
    ASSERT_EQ(lines.size(), 5u);
    // "2026-03-11" is tomorrow in Oman, and a key that is no date opens nothing.
    for (const size_t later : { 3u, 4u }) {
        click(lines[later], panel);
        EXPECT_FALSE(panel.controller().daily()) << later;
    }
    click(lines[1], panel);
    EXPECT_TRUE(panel.controller().daily());
    EXPECT_EQ(panel.controller().selected(), QDate(2026, 3, 5));
    EXPECT_TRUE(panel.dayBar()->isVisible());
    EXPECT_EQ(panel.dayLabel()->text(), QStringLiteral("2026-03-05"));
    EXPECT_EQ(panel.hoursLabel()->text(), QStringLiteral("Daily hours: 11:00"));
    EXPECT_EQ(panel.shiftLines(), (QStringList { QStringLiteral("2026-03-05 22:00 ← 2026-03-06 09:00") }));
    // Daily hours and shifts come out of the month already held, so opening a day costs no
    // request.
    EXPECT_EQ(reads().size(), 1u);
}

TEST_F(EmployeeAttendanceTest, DayStepsInsideTheMonthSendNothingAndTheNextMonthIsRead)
{
    auto &panel = loaded();
    QTest::mouseClick(panel.dailyChoice(), Qt::LeftButton);
    ASSERT_TRUE(panel.controller().daily());
    EXPECT_FALSE(panel.nextDayButton()->isEnabled());
    click(panel.previousDayButton(), panel);
    click(panel.previousDayButton(), panel);
    EXPECT_EQ(panel.dayLabel()->text(), QStringLiteral("2026-03-08"));
    // A day without an entry, and the open shift of the 10th not yet begun.
    EXPECT_EQ(panel.hoursLabel()->text(), QStringLiteral("Daily hours: 0:00"));
    EXPECT_TRUE(panel.shiftLines().isEmpty());
    EXPECT_TRUE(panel.noShiftsLabel()->isVisible());
    EXPECT_EQ(panel.noShiftsLabel()->text(), QStringLiteral("No attendance recorded today."));
    click(panel.nextDayButton(), panel);
    click(panel.nextDayButton(), panel);
    EXPECT_EQ(panel.shiftLines(), (QStringList { QStringLiteral("2026-03-10 08:00 ← —") }));
    QTest::mouseClick(panel.monthlyChoice(), Qt::LeftButton);
    EXPECT_FALSE(panel.controller().daily());
    EXPECT_EQ(reads().size(), 1u);

    // The day after the last of March reads April, in the daily view still.
    setClock("2026-04-02T06:00:00Z");
    // The clock at 2 April makes the first of April a day that has already come, so the next-day
    // button may reach it; at office today that button is disabled, as checked above.
    panel.controller().setDaily(true);
    panel.controller().selectDay(QDate(2026, 3, 31));
    EXPECT_EQ(reads().size(), 1u);
    click(panel.nextDayButton(), panel);
    ASSERT_EQ(reads().size(), 2u);
    EXPECT_EQ(queryValue(reads().back(), "month"), QStringLiteral("2026-04-01"));
    EXPECT_EQ(panel.dayLabel()->text(), QStringLiteral("2026-04-01"));
    EXPECT_TRUE(panel.controller().daily());
}

TEST_F(EmployeeAttendanceTest, MonthButtonsStopAtJanuary2000AndAtOfficeTodaysMonth)
{
    setClock("2026-02-10T06:00:00Z");
    auto &panel = loaded();
    // January is not the month held, so this starts a read of its own. It has to end before the
    // buttons are checked, which the wait after it makes sure of.
    panel.controller().selectDay(QDate(2026, 1, 31));
    ASSERT_TRUE(processUntil([&] { return settled(panel); }));
    EXPECT_TRUE(panel.nextMonthButton()->isEnabled());
    click(panel.nextMonthButton(), panel);
    EXPECT_EQ(panel.controller().selected(), QDate(2026, 2, 10));
    EXPECT_EQ(queryValue(reads().back(), "month"), QStringLiteral("2026-02-01"));
    EXPECT_FALSE(panel.nextMonthButton()->isEnabled());

    // 2000 is a leap year, so the 29th is a real date. January has a 29th too, so the step back
    // keeps the day.
    panel.controller().selectDay(QDate(2000, 2, 29));
    ASSERT_TRUE(processUntil([&] { return settled(panel); }));
    EXPECT_TRUE(panel.previousMonthButton()->isEnabled());
    click(panel.previousMonthButton(), panel);
    EXPECT_EQ(panel.controller().selected(), QDate(2000, 1, 29));
    EXPECT_FALSE(panel.previousMonthButton()->isEnabled());
    EXPECT_EQ(queryValue(reads().back(), "month"), QStringLiteral("2000-01-01"));
}

// Oman is four hours ahead of UTC all year. 19:59 UTC is 23:59 on 31 March there, and one minute
// later the office has 1 April and a new month to read, while UTC still has the 31st.
TEST_F(EmployeeAttendanceTest, FromEightInTheEveningUtcTheOfficeIsOnTheNextDay)
{
    setClock("2026-03-31T19:59:00Z");
    auto &before = loaded();
    EXPECT_EQ(before.controller().selected(), QDate(2026, 3, 31));
    closePage();
    setClock("2026-03-31T20:00:00Z");
    auto &after = loaded();
    EXPECT_EQ(after.controller().selected(), QDate(2026, 4, 1));
    EXPECT_EQ(queryValue(reads().back(), "month"), QStringLiteral("2026-04-01"));
}

// A server error, an answer that is a list and a null body end in the same line, since a timesheet
// must be an object. The panel then hides the hours instead of showing 0:00, which would read as a
// month without work.
TEST_F(EmployeeAttendanceTest, AFailedReadAndAListShowTheFailureLineAndRefreshReadsAgain)
{
    const struct {
        const char *name;
        FakeReply reply;
    } cases[] = {
        { "server fault", jsonReply(R"({"error": {"code": "internal"}})", 500) },
        { "a list", jsonReply(R"([{"worked_seconds": 3600}])") },
        { "nothing", jsonReply("null") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        closePage();
        server_->route("GET", timesheetPath, c.reply);
        auto &panel = loaded();
        EXPECT_TRUE(panel.failureLabel()->isVisible());
        EXPECT_EQ(panel.failureLabel()->text(), QStringLiteral("Could not load this attendance record."));
        EXPECT_FALSE(panel.hoursLabel()->isVisible());
        EXPECT_TRUE(panel.dayLines().isEmpty());

        server_->route("GET", timesheetPath, jsonReply(march()));
        const size_t before = reads().size();
        click(panel.refreshButton(), panel);
        EXPECT_EQ(reads().size(), before + 1);
        EXPECT_EQ(queryValue(reads().back(), "month"), QStringLiteral("2026-03-01"));
        EXPECT_FALSE(panel.failureLabel()->isVisible());
        EXPECT_EQ(panel.hoursLabel()->text(), QStringLiteral("Monthly hours: 27:30"));
    }
}

TEST_F(EmployeeAttendanceTest, AnotherEmployeeIsReadForTheSameDayAndViewAndAnOlderAnswerIsDropped)
{
    auto &panel = loaded();
    panel.controller().setDaily(true);
    // Both calls stay in the month already held and send nothing, so reads()[0] is the opening
    // read, [1] belongs to emp-1 and [2] to emp-2. The indexes below depend on that.
    panel.controller().selectDay(QDate(2026, 3, 5));
    // The first employee's answer is held back past the second's.
    auto first = std::make_shared<std::atomic<bool>>(true);
    server_->route("GET", timesheetPath, [first](const test::FakeRequest &) {
        Json answer = march();
        // exchange() returns true to the first request alone and clears the flag in the same step.
        // The flag is shared by pointer, so copies of the handler still see one flag.
        if (first->exchange(false)) {
            answer["employee_name"] = "Salim Al-Harthy";
            return FakeReply { .body = QByteArray::fromStdString(answer.dump()), .holdUntilReleased = true };
        }
        answer["employee_name"] = "Aisha Al-Balushi";
        return jsonReply(answer);
    });
    panel.setEmployeeId(QStringLiteral("emp-1"));
    // The first request must have reached the server before the second is sent, or emp-2 could
    // take the held answer.
    ASSERT_TRUE(processUntil([&] { return reads().size() == 2; }));
    panel.setEmployeeId(QStringLiteral("emp-2"));
    ASSERT_TRUE(
        processUntil([&] { return panel.nameLabel()->text() == QStringLiteral("Aisha Al-Balushi"); }));
    EXPECT_EQ(queryValue(reads()[1], "employee_id"), QStringLiteral("emp-1"));
    EXPECT_EQ(queryValue(reads()[2], "employee_id"), QStringLiteral("emp-2"));
    EXPECT_EQ(queryValue(reads()[2], "month"), QStringLiteral("2026-03-01"));
    EXPECT_EQ(panel.controller().selected(), QDate(2026, 3, 5));
    EXPECT_TRUE(panel.controller().daily());
    server_->releaseAll();
    // Index 1 is the held answer. The test waits until it has begun to go out, as checking sooner
    // could pass without the older answer having arrived.
    ASSERT_TRUE(processUntil([&] { return server_->answerTimes()[1].head.has_value(); }));
    // The condition is never true, so this runs its full length and gives a wrongly accepted
    // answer time to reach the label.
    test::settlesWithoutWaiting([] { return false; }, 40);
    EXPECT_EQ(panel.nameLabel()->text(), QStringLiteral("Aisha Al-Balushi"));
}

TEST_F(EmployeeAttendanceTest, AnAnswerAfterASignInToAnotherOfficeChangesNothing)
{
    auto &panel = loaded();
    Json other = march();
    other["employee_name"] = "Salim Al-Harthy";
    server_->route("GET", timesheetPath,
        FakeReply { .body = QByteArray::fromStdString(other.dump()), .holdUntilReleased = true });
    // This is the button's own click() and not the fixture's, which would wait for the read to end
    // while the server is holding it back.
    panel.refreshButton()->click();
    ASSERT_TRUE(processUntil([&] { return reads().size() == 2; }));
    test::runToEnd(
        session_->api().configure(QString::fromLatin1(server_->baseUrl()), QStringLiteral("54321")));
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return server_->answerTimes()[1].head.has_value(); }));
    test::settlesWithoutWaiting([] { return false; }, 40);
    EXPECT_NE(panel.nameLabel()->text(), QStringLiteral("Salim Al-Harthy"));
    EXPECT_FALSE(panel.failureLabel()->isVisible());
}

TEST_F(EmployeeAttendanceTest, InArabicThePanelReadsRightToLeftWithDatesAndHoursInTheirOwnOrder)
{
    language_ = "ar";
    auto &panel = loaded();
    EXPECT_TRUE(test::laidOutRightToLeft(&panel));
    test::settleWidgets();
    EXPECT_TRUE(test::firstColumnOnTheRight(panel.previousMonthButton(), panel.nextMonthButton()));
    // Back points to the right in a right-to-left layout, so the previous button carries the right
    // chevron.
    EXPECT_EQ(panel.previousMonthButton()->property("glyph").toString(), QStringLiteral("chevron_right"));
    panel.controller().setDaily(true);
    test::settleWidgets();
    EXPECT_TRUE(test::firstColumnOnTheRight(panel.previousDayButton(), panel.nextDayButton()));
    panel.controller().setDaily(false);
    EXPECT_EQ(panel.hoursLabel()->text(), isolatedNumbers(QString::fromUtf8("إجمالي ساعات الشهر: 27:30")));
    // Date and duration are isolated one by one, so the line can set the pair from right to left
    // while the digits within each stay in order.
    EXPECT_EQ(panel.dayLines().value(0),
        isolatedNumbers(QStringLiteral("2026-03-02")) + QLatin1Char(' ')
            + isolatedNumbers(QStringLiteral("8:30")));
    EXPECT_EQ(panel.monthLabel()->text(), isolatedNumbers(QStringLiteral("2026-03")));
    // A shift's date and time stay together, start first from the right.
    EXPECT_EQ(panel.shiftLines().value(0),
        isolatedLeftToRight(QStringLiteral("2026-03-02 08:00")) + QStringLiteral(" ← ")
            + isolatedLeftToRight(QStringLiteral("2026-03-02 16:30")));
}

TEST_F(EmployeeAttendanceTest, TheDemoOfficeAnswersAnEmployeesMonthAndTheOwnersOwn)
{
    openPublicDemoAsOwner();
    setClock("2026-03-10T09:00:00Z");
    for (const std::optional<QString> &employeeId :
        { std::optional<QString>(QStringLiteral("4d0f6e2a-9b1c-4a7e-8f3d-000000000004")),
            std::optional<QString>() }) {
        closePage();
        auto &panel = loaded(employeeId);
        // loaded() returns after a failed read too, so success is checked here before the labels
        // are.
        ASSERT_EQ(panel.controller().state().status, PageController::Status::loaded);
        EXPECT_FALSE(panel.nameLabel()->text().isEmpty());
        EXPECT_GE(panel.dayLines().size(), 6);
        EXPECT_FALSE(panel.shiftLines().isEmpty());
        EXPECT_NE(panel.hoursLabel()->text(), QStringLiteral("Monthly hours: 0:00"));
    }
}

class OwnSalaryTest : public test::AttendanceTest { };

TEST_F(OwnSalaryTest, TheSalaryShowsItsLinesOrItsMessage)
{
    // The parts add up: 650.5 + 150 gives the gross 800.5, and less 12.5 the 788 of total. The
    // line Net salary is taken from total; the field net holds a different 1.000 to show that it
    // is not read. Amounts lose their trailing zeros, and the allowance that is not an object is
    // passed over.
    const Json full { { "basic_salary", "650.500" },
        { "allowances", Json::array({ Json { { "name", "Housing" }, { "amount", "150.000" } }, "not one" }) },
        { "gross", "800.500" }, { "deduction", "12.500" }, { "total", "788.000" }, { "net", "1.000" } };
    // Without basic_salary the salary counts as not recorded, even with a gross and a total. A
    // null body means the same here, while the timesheet takes it for a failure; a list is a
    // failure in both.
    const struct {
        const char *name;
        FakeReply reply;
        std::vector<const char *> lines;
        const char *message;
    } cases[] = {
        { "recorded", jsonReply(full),
            { "Basic salary", "650.5 OMR", "Housing", "150 OMR", "Gross salary", "800.5 OMR", "Deduction",
                "12.5 OMR", "Net salary", "788 OMR" },
            nullptr },
        { "no basic salary", jsonReply(R"({"gross": "800.500", "total": "788.000"})"), {},
            "Salary details have not been recorded yet." },
        { "nothing", jsonReply("null"), {}, "Salary details have not been recorded yet." },
        { "server fault", jsonReply(R"({"error": {"code": "internal"}})", 500), {},
            "Could not load salary details." },
        { "a list", jsonReply(R"([{"basic_salary": "650.500"}])"), {}, "Could not load salary details." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        closePage();
        server_->route("GET", salaryPath, c.reply);
        auto &panel = open<OwnSalaryPanel>();
        ASSERT_TRUE(processUntil(
            [&] { return panel.controller().state().status != PageController::Status::loading; }));
        QStringList lines;
        for (const char *line : c.lines) {
            lines.append(QString::fromUtf8(line));
        }
        EXPECT_EQ(panel.lines(), lines);
        EXPECT_EQ(panel.messageLabel()->isVisible(), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(panel.messageLabel()->text(), QString::fromUtf8(c.message));
        }
    }
}

TEST_F(OwnSalaryTest, RefreshReadsAgainAndOnlyTheNewestAnswerCounts)
{
    server_->route("GET", salaryPath, jsonReply(R"({"error": {"code": "internal"}})", 500));
    auto &panel = open<OwnSalaryPanel>();
    ASSERT_TRUE(processUntil([&] { return panel.messageLabel()->isVisible(); }));
    EXPECT_TRUE(requestsTo(salaryPath, "GET").front().query.isEmpty());
    server_->route("GET", salaryPath,
        FakeReply { .body = R"({"basic_salary": "1.000", "total": "1.000"})", .holdUntilReleased = true });
    panel.refreshButton()->click();
    // The held answer must be taken by the second request before the route changes; a request
    // arriving later would get 2.000 and nothing would be left to drop.
    ASSERT_TRUE(processUntil([&] { return requestsTo(salaryPath, "GET").size() == 2; }));
    server_->route("GET", salaryPath, jsonReply(R"({"basic_salary": "2.000", "total": "2.000"})"));
    panel.refreshButton()->click();
    ASSERT_TRUE(processUntil([&] { return panel.lines().value(1) == QStringLiteral("2 OMR"); }));
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return server_->answerTimes()[1].head.has_value(); }));
    test::settlesWithoutWaiting([] { return false; }, 40);
    EXPECT_EQ(panel.lines().value(1), QStringLiteral("2 OMR"));
    // With no allowances the eight entries are four pairs, basic, gross, deduction and net, so
    // index 7 is the net amount.
    EXPECT_EQ(panel.lines().value(7), QStringLiteral("2 OMR"));
}

TEST_F(OwnSalaryTest, TheDemoOfficeAnswersTheOwnersSalary)
{
    openPublicDemoAsOwner();
    auto &panel = open<OwnSalaryPanel>();
    // Waits for loaded itself and not just for the end of loading, so a failed read makes the wait
    // run out and the test stop here.
    ASSERT_TRUE(
        processUntil([&] { return panel.controller().state().status == PageController::Status::loaded; }));
    EXPECT_TRUE(panel.controller().recorded());
    EXPECT_EQ(panel.lines().value(0), QStringLiteral("Basic salary"));
    EXPECT_EQ(panel.lines().value(1), QStringLiteral("1850 OMR"));
}

} // namespace
} // namespace rarade
