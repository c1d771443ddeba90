// The office's shifts by day over the fake office server: the office day it opens on, day steps and
// the calendar's bounds, what a shift's ends read, the failure texts with the shifts kept, paging,
// one read at a time, and the Arabic day bar.
#include "app/administration/work_attendance_history.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/pager.h"
#include "app/ui/page/record_list_model.h"
#include "tests/administration/attendance_test_support.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

// The tests script the fake server's answer on this path and also count the GETs that reached it,
// so a read is shown by the number of requests and the last query string, not by the page's look
// alone.
const QByteArray shiftsPath = "/api/v1/work-attendance/shifts";

// The longitude has four decimals and the latitude three; the expected texts show 58.38290 and
// 23.58800, so both are padded to five.
Json khuwair()
{
    return Json { { "name", "Al Khuwair office" }, { "latitude", 23.588 }, { "longitude", 58.3829 } };
}

// A shift with a start and no end fields. 05:10 UTC is 9:10 AM in Oman, four hours ahead. Tests
// that need an end add end_at and end_location to their own copy.
Json mayShift()
{
    return Json { { "employee_name", "Maryam Al-Kindi" }, { "start_at", "2024-05-01T05:10:00Z" },
        { "start_location", khuwair() } };
}

// One reply of the shifts list. With has_more left out the page counts as the last one, which
// leaves the pager's next button disabled.
Json page(Json items, bool hasMore = false)
{
    return Json { { "items", std::move(items) }, { "has_more", hasMore } };
}

// Calls the formatter directly, without a page. The prefix selects the end that is read: the same
// shift gives a full text for "start" and a dash for "end".
TEST(WorkAttendance, AShiftEndReadsItsPlaceOmanTimeAndCoordinates)
{
    Json shift = mayShift();
    // The place is valid here and the time is not, so the expected dash shows that one unreadable
    // half drops the whole end instead of showing the place alone.
    shift["end_at"] = "not a time";
    shift["end_location"] = khuwair();
    Json unplaced = mayShift();
    // The opposite case: start_at still holds a good instant, but the place is a plain string
    // instead of an object with a name and coordinates.
    unplaced["start_location"] = "Al Khuwair office";
    const struct {
        const char *name;
        Json shift;
        const char *prefix;
        bool arabic;
        const char *shown;
    } cases[] = {
        { "English", mayShift(), "start", false,
            "Al Khuwair office · 1 May 2024 9:10 AM\n23.58800, 58.38290" },
        { "Arabic", mayShift(), "start", true, "Al Khuwair office · 1 مايو 2024 9:10 ص\n23.58800, 58.38290" },
        { "no end", mayShift(), "end", false, "—" },
        { "an end time that is no instant", shift, "end", false, "—" },
        { "a place that is no object", unplaced, "start", false, "—" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(work_attendance::eventDetails(c.shift, c.prefix, c.arabic), QString::fromUtf8(c.shown))
            << c.name;
    }
    // Past 20:00 UTC the Oman day is the next one.
    Json late = mayShift();
    // 21:30 UTC plus four hours is 1:30 AM on 2 May. The value also carries milliseconds and a
    // numeric offset, so both spellings of an instant must parse.
    late["start_at"] = "2024-05-01T21:30:00.000+00:00";
    EXPECT_TRUE(work_attendance::eventDetails(late, "start", false)
                    .startsWith(QStringLiteral("Al Khuwair office · 2 May 2024 1:30 AM")));
}

class WorkAttendanceHistoryTest : public test::AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        // 23:30 UTC on 4 March is 3:30 AM on 5 March in Oman, so the UTC day and the office day
        // differ. A page that took its day from UTC would ask for the 4th and fail the query
        // checks below.
        at("2026-03-04T23:30:00Z");
        server_->route("GET", shiftsPath, jsonReply(page(Json::array({ mayShift() }))));
    }
    // Opens the page and waits for its first read to end. A reply held back by the server would
    // keep loading() true and let this wait run out, so tests that hold replies route them after
    // this call.
    WorkAttendanceHistory &loaded()
    {
        auto &history = open<WorkAttendanceHistory>();
        EXPECT_TRUE(processUntil([&] { return !history.controller().loading(); }));
        return history;
    }
    // Relies on the click setting loading() before it returns. If the click starts no read the
    // wait ends at once, so callers check the query or the cards to know that one was sent.
    void click(QAbstractButton *button, WorkAttendanceHistory &history)
    {
        button->click();
        EXPECT_TRUE(processUntil([&] { return !history.controller().loading(); }));
    }
    std::vector<test::FakeRequest> reads() const { return requestsTo(shiftsPath, "GET"); }
    // The picker is a window of its own, so it is sought among the application's top-level
    // widgets. The visibility check passes over a closed dialog that has not been deleted yet.
    static QDialog *visiblePicker()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("datePicker") && widget->isVisible()) {
                return qobject_cast<QDialog *>(widget);
            }
        }
        return nullptr;
    }
    // The result of the wait is dropped and the lookup is made again, so a picker that does not
    // appear comes back as null; callers assert on it before use.
    static QDialog *shownPicker()
    {
        processUntil([] { return visiblePicker() != nullptr; });
        return visiblePicker();
    }
};

TEST_F(WorkAttendanceHistoryTest, ItOpensOnTheOfficeDayAndTheCalendarEndsThere)
{
    auto &history = loaded();
    ASSERT_EQ(reads().size(), 1u);
    EXPECT_EQ(reads().front().query, QByteArray("page=1&day=2026-03-05"));
    EXPECT_EQ(history.dayButton()->text(), QStringLiteral("Thursday, 5 March 2026"));
    // The page already stands on the office's current day, the last one that can be shown, so
    // there is no later day to step to.
    EXPECT_FALSE(history.nextDayButton()->isEnabled());
    EXPECT_TRUE(history.previousDayButton()->isEnabled());

    history.dayButton()->click();
    QDialog *picker = shownPicker();
    ASSERT_TRUE(picker);
    auto *calendar = picker->findChild<QCalendarWidget *>(QStringLiteral("calendar"));
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 3, 5));
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 5));
    picker->reject();
    // The predicate is never true, so this call just gives a stray read the chance to go out
    // before the count is checked: closing the calendar without a choice must not reload.
    test::settlesWithoutWaiting([] { return false; });
    EXPECT_EQ(reads().size(), 1u);

    history.dayButton()->click();
    picker = shownPicker();
    ASSERT_TRUE(picker);
    // Selecting a date does not load it; the accept that follows commits the choice.
    picker->findChild<QCalendarWidget *>(QStringLiteral("calendar"))->setSelectedDate(QDate(2026, 2, 27));
    picker->accept();
    // Both conditions are needed: loading() alone could be false before the new read has started,
    // and the count alone is reached before the reply has been handled.
    ASSERT_TRUE(processUntil([&] { return reads().size() == 2 && !history.controller().loading(); }));
    EXPECT_EQ(reads().back().query, QByteArray("page=1&day=2026-02-27"));
    EXPECT_TRUE(history.nextDayButton()->isEnabled());
}

TEST_F(WorkAttendanceHistoryTest, DayStepsRollOverMonthsAndStopAtTheFirstDay)
{
    auto &history = loaded();
    const struct {
        QDate from;
        const char *before;
        // Whether the previous button stays enabled after the step back. It is false just for the
        // step to 1 January 2000, the calendar's minimum.
        bool further;
    } cases[] = {
        { QDate(2000, 1, 2), "2000-01-01", false },
        { QDate(2024, 3, 1), "2024-02-29", true },
        { QDate(2026, 1, 1), "2025-12-31", true },
    };
    for (const auto &c : cases) {
        // Each row sets its own start day through the controller, so it does not depend on where
        // the row before it stopped. From 1 March 2024 one step back gives 29 February, as 2024 is
        // a leap year.
        history.controller().load(1, c.from);
        ASSERT_TRUE(processUntil([&] { return !history.controller().loading(); }));
        click(history.previousDayButton(), history);
        EXPECT_EQ(reads().back().query, QByteArray("page=1&day=") + c.before);
        EXPECT_EQ(history.previousDayButton()->isEnabled(), c.further) << c.before;
        EXPECT_TRUE(history.nextDayButton()->isEnabled());
    }
}

TEST_F(WorkAttendanceHistoryTest, ACardNamesWhoWorkedAndBothEndsOfTheShift)
{
    Json lawyers = mayShift();
    // With employee_name gone, lawyer_name is the one name left, and the card's title must come
    // from it.
    lawyers.erase("employee_name");
    lawyers["lawyer_name"] = "Salim Al-Harthy";
    // 13:45 UTC reads as 5:45 PM in the expected end text.
    lawyers["end_at"] = "2024-05-01T13:45:00Z";
    lawyers["end_location"]
        = Json { { "name", "Muscat Primary Court" }, { "latitude", 23.6 }, { "longitude", 58.5 } };
    server_->route("GET", shiftsPath, jsonReply(page(Json::array({ mayShift(), lawyers }))));
    auto &history = loaded();
    ASSERT_EQ(history.cardCount(), 2);
    // A shift still under way keeps its third text, with a dash under the heading, so the position
    // of each text is the same on both cards.
    EXPECT_EQ(history.cardTexts(0),
        (QStringList { QStringLiteral("Maryam Al-Kindi"),
            QStringLiteral("Start shift\nAl Khuwair office · 1 May 2024 9:10 AM\n23.58800, 58.38290"),
            QStringLiteral("End shift\n—") }));
    EXPECT_EQ(history.cardTexts(1).value(0), QStringLiteral("Salim Al-Harthy"));
    EXPECT_EQ(history.cardTexts(1).value(2),
        QStringLiteral("End shift\nMuscat Primary Court · 1 May 2024 5:45 PM\n23.60000, 58.50000"));
    EXPECT_FALSE(history.emptyLabel()->isVisible());
}

TEST_F(WorkAttendanceHistoryTest, FailuresShowTheirTextAndKeepTheShifts)
{
    const struct {
        const char *name;
        FakeReply reply;
        // Null means the wording is not pinned for that row; the test then asks only that the
        // error label is visible.
        const char *text;
    } cases[] = {
        { "no attendance service", jsonReply(R"({"error": {"code": "not_found"}})", 404),
            "Attendance is currently unavailable on the office server." },
        { "server fault", jsonReply(R"({"error": {"code": "internal"}})", 500), nullptr },
        { "a list", jsonReply(R"([{"employee_name": "Not a day"}])"),
            "The office server returned an invalid response. Refresh or contact support." },
        { "items that are no list", jsonReply(R"({"items": {"employee_name": "Not a day"}})"),
            "The office server returned an invalid response. Refresh or contact support." },
    };
    auto &history = loaded();
    // The page is not reopened between rows, so the card from the first load has to outlast four
    // failures in a row. The two malformed replies carry another name, which would show up in the
    // card if they were taken as data.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server_->route("GET", shiftsPath, c.reply);
        click(history.refreshButton(), history);
        EXPECT_TRUE(history.errorLabel()->isVisible());
        if (c.text) {
            EXPECT_EQ(history.errorLabel()->text(), QString::fromUtf8(c.text));
        }
        EXPECT_EQ(history.cardCount(), 1);
        EXPECT_EQ(history.cardTexts(0).value(0), QStringLiteral("Maryam Al-Kindi"));
        EXPECT_FALSE(history.emptyLabel()->isVisible());
        EXPECT_TRUE(history.refreshButton()->isEnabled());
    }
    // A well-formed empty page is a success: it clears the error, removes the kept card and brings
    // up the empty text, which the failures must not do.
    server_->route("GET", shiftsPath, jsonReply(page(Json::array())));
    click(history.refreshButton(), history);
    EXPECT_FALSE(history.errorLabel()->isVisible());
    EXPECT_TRUE(history.emptyLabel()->isVisible());
    EXPECT_EQ(history.emptyLabel()->text(), QStringLiteral("No attendance records."));
}

TEST_F(WorkAttendanceHistoryTest, PagesFollowHasMoreAndASecondLoadDuringOneSendsNothing)
{
    server_->route("GET", shiftsPath, jsonReply(page(Json::array({ mayShift() }), true)));
    auto &history = loaded();
    Pager *pager = history.pager();
    EXPECT_FALSE(pager->previousButton()->isEnabled());
    EXPECT_TRUE(pager->nextButton()->isEnabled());

    // This reply is held so that the page can be examined in the middle of a load. It leaves
    // has_more at false, which makes page 2 the last.
    server_->route("GET", shiftsPath,
        FakeReply { .body = QByteArray::fromStdString(page(Json::array({ mayShift(), mayShift() })).dump()),
            .holdUntilReleased = true });
    // Clicked directly, since the click() helper would wait for a load that cannot end before
    // releaseAll().
    pager->nextButton()->click();
    ASSERT_TRUE(processUntil([&] { return reads().size() == 2; }));
    EXPECT_EQ(reads().back().query, QByteArray("page=2&day=2026-03-05"));
    EXPECT_FALSE(pager->nextButton()->isEnabled());
    EXPECT_FALSE(history.refreshButton()->isEnabled());
    EXPECT_FALSE(history.previousDayButton()->isEnabled());
    EXPECT_FALSE(history.dayButton()->isEnabled());
    EXPECT_TRUE(history.busyBar()->isVisible());
    // The buttons are disabled by now, so the calls go straight to the controller: it has to turn
    // down a second load, a day step and the calendar by itself while a read is running.
    history.controller().refresh();
    history.controller().stepDay(-1);
    history.controller().chooseDay();
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !history.controller().loading(); }));
    // Lets events run once more after the load, so that a request which had been queued instead of
    // dropped would be counted.
    test::settlesWithoutWaiting([] { return false; });
    EXPECT_EQ(reads().size(), 2u);
    EXPECT_FALSE(visiblePicker());
    // Two cards, not three: the new page replaces the one card shown before and is not added to
    // it.
    EXPECT_EQ(history.cardCount(), 2);
    EXPECT_EQ(history.pager()->pageLabel()->text(), QStringLiteral("2"));
    EXPECT_TRUE(pager->previousButton()->isEnabled());
    EXPECT_FALSE(pager->nextButton()->isEnabled());
}

TEST_F(WorkAttendanceHistoryTest, AnotherDayDropsTheShownShiftsAtOnceAndStartsOnPageOne)
{
    server_->route("GET", shiftsPath, jsonReply(page(Json::array({ mayShift() }), true)));
    auto &history = loaded();
    click(history.pager()->nextButton(), history);
    ASSERT_EQ(history.controller().page(), 2);
    ASSERT_EQ(history.cardCount(), 1);
    // With the reply held, the checks right after the click see what the page does by itself.
    // Unlike a failed refresh, a change of day clears the cards without waiting for the server, so
    // old shifts do not stand under the new date.
    server_->route("GET", shiftsPath,
        FakeReply {
            .body = QByteArray::fromStdString(page(Json::array()).dump()), .holdUntilReleased = true });
    history.previousDayButton()->click();
    EXPECT_EQ(history.cardCount(), 0);
    EXPECT_EQ(history.controller().page(), 1);
    EXPECT_FALSE(history.pager()->nextButton()->isEnabled());
    // The third read, after the opening one and the one for page 2.
    ASSERT_TRUE(processUntil([&] { return reads().size() == 3; }));
    EXPECT_EQ(reads().back().query, QByteArray("page=1&day=2026-03-04"));
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !history.controller().loading(); }));
}

TEST_F(WorkAttendanceHistoryTest, InArabicTheDayBarReadsRightToLeftWithItsArrowsPointingThatWay)
{
    // The language has to be set before the page is opened; the second half of the test closes the
    // page before it changes the language again.
    language_ = "ar";
    auto &history = loaded();
    EXPECT_TRUE(test::laidOutRightToLeft(&history));
    EXPECT_TRUE(test::firstColumnOnTheRight(history.previousDayButton(), history.nextDayButton()));
    // In a right-to-left bar the previous button sits on the right, so its arrow points right,
    // away from the date.
    EXPECT_EQ(history.previousDayButton()->property("glyph").toString(), QStringLiteral("chevron_right"));
    EXPECT_EQ(history.nextDayButton()->property("glyph").toString(), QStringLiteral("chevron_left"));
    EXPECT_LE(history.dayBar()->width(), 420);
    EXPECT_EQ(history.dayButton()->text(), QString::fromUtf8("الخميس، 5 مارس 2026"));
    // The expected text passes through isolatedNumbers, as the card keeps its digits in order
    // inside the Arabic line; comparing with the bare string would miss the isolating marks.
    EXPECT_EQ(history.cardTexts(0).value(1),
        QString::fromUtf8("بدء الدوام\n")
            + isolatedNumbers(
                QString::fromUtf8("Al Khuwair office · 1 مايو 2024 9:10 ص\n23.58800, 58.38290")));
    closePage();
    language_ = "en";
    auto &english = loaded();
    // The arguments are swapped against the Arabic check: in English the next button is the one on
    // the right.
    EXPECT_TRUE(test::firstColumnOnTheRight(english.nextDayButton(), english.previousDayButton()));
    EXPECT_EQ(english.previousDayButton()->property("glyph").toString(), QStringLiteral("chevron_left"));
}

} // namespace
} // namespace rarade
