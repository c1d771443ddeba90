/*
 * Builds the home's blocks as real widgets and checks what they show: the metric tiles, the case
 * status donut, the month calendar and the short lists. A test signs in with a role and
 * permissions, loads a JSON answer into the page's state, and has a fixture helper build a block
 * from that state in a window of a given width. It then reads labels, geometry, the state or the
 * navigation requests recorded after a click. The order counts: language before sign-in, sign-in
 * before load, and changes to the state after the load and before the build.
 */
#include "app/core/clock.h"
#include "app/dashboard/home/dashboard_blocks.h"
#include "app/dashboard/home/dashboard_rules.h"
#include "app/dashboard/home/home_rows.h"
#include "app/ui/kit/case_widgets.h"
#include "app/ui/kit/flow_grid.h"
#include "tests/dashboard/dashboard_test_support.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace rarade {
namespace {

using test::NavigationRequest;

// Enough for all four metric tiles; tests that are not about permissions sign in with these.
const Json everything = Json::array({ "cases.read", "clients.read", "sessions.read", "tasks.read" });

// The helpers read page_->state() at the moment they are called, so a block shows the state as it
// was then. To see the effect of a click or a new month, call the helper again.
class DashboardBlocksTest : public test::DashboardTest {
protected:
    QWidget *metrics(const Json &answer, int width = 900)
    {
        // Loads the answer itself, so a caller needs just the sign-in first; calendar() and mini()
        // leave the load to the test.
        load(answer);
        QWidget &made = piece(
            [&](QWidget *window) {
                // The block is null when no metric may show, but piece() is given a builder that
                // must hand back a widget, so a blank one takes its place.
                QWidget *block = dashboard::metrics(page_->state(), page_->state().answerObject(), window);
                return block ? block : new QWidget(window);
            },
            width);
        // Tells the real block from the blank one by its object name, and turns the blank one back
        // into null for the caller.
        return made.objectName() == QLatin1String("dashboard-metrics") ? &made : nullptr;
    }
    // Needs a loaded answer. The width of 420 is the phone's, and each call builds a new calendar.
    QWidget &calendar(bool home = true)
    {
        return piece(
            [&](QWidget *window) {
                return dashboard::calendar(page_->state(), page_->state().answerObject(), home, window);
            },
            420);
    }
    // The module's short list of the plain board holding records.
    QWidget &mini(const Json &records, const char *module)
    {
        // The module's name decides both the list asked for and where the records go: "cases"
        // fills recent_cases in the second document, "notifications" fills the answer, and any
        // other name, such as "sessions", falls through to today_sessions.
        const QString name = QString::fromLatin1(module);
        Json answer = Json::object();
        Json extra = Json::object();
        dashboard::HomeList list = dashboard::HomeList::todaySessions;
        if (name == QLatin1String("cases")) {
            extra["recent_cases"] = records;
            list = dashboard::HomeList::recentCases;
        } else if (name == QLatin1String("notifications")) {
            answer["notifications"] = records;
            list = dashboard::HomeList::notifications;
        } else {
            answer["today_sessions"] = records;
        }
        // Filled before the builder runs, since the builder reads the rows from lists_. As a
        // member, lists_ is still there when a test clicks a row after this returns.
        lists_.fill(answer, extra);
        return piece(
            [&](QWidget *window) {
                return dashboard::miniRecords(page_->state(), lists_, list, name, window);
            },
            420);
    }
    // One entry for each grid cell, in order, with an empty string for a blank cell, so an index
    // in the list is the cell's place in the month.
    QStringList cellTexts(const QWidget &calendar) const
    {
        QStringList out;
        const auto *grid = child<FlowGrid>(calendar, "calendar-grid");
        for (const QWidget *cell : grid->pieces()) {
            // Blank cells are not CalendarDay widgets, so the cast gives null for them.
            const auto *day = qobject_cast<const CalendarDay *>(cell);
            out << (day ? QString::number(day->look().day) : QString());
        }
        return out;
    }
    // Stays in English whatever language_ says, so the texts of the short lists can be compared as
    // they are.
    HomeLists lists_ { Strings(QStringLiteral("en")), Clock::system() };
    // The first hearing has today's day number but falls in April. The second is on 31 March in
    // UTC and on 1 April at +04:00, so it tells which date the marks go by.
    const Json march = Json::parse(R"({"date": "2026-03-10",
        "upcoming": [{"scheduled_at": "2026-04-10T06:00:00Z"}, {"scheduled_at": "2026-03-31T22:00:00Z"}]})");
};

TEST_F(DashboardBlocksTest, MetricsShowWhatThePermissionsAndNumbersAllow)
{
    // The week's sessions come as a string, so that tile stays away even for a user with
    // sessions.read, while 12.5 keeps its decimal.
    const Json answer = Json::parse(
        R"({"cases_total": 12.5, "clients_total": 12, "sessions_week_total": "5", "pending_tasks": 3})");
    struct Case {
        Json permissions;
        QStringList values;
    };
    // The second row lacks clients.read, which takes out the 12; the third has no permission that
    // any of the metrics needs.
    const Case cases[] = {
        { everything, { QStringLiteral("12.5"), QStringLiteral("12"), QStringLiteral("3") } },
        { Json::array({ "cases.read", "sessions.read", "tasks.read" }),
            { QStringLiteral("12.5"), QStringLiteral("3") } },
        { Json::array({ "documents.read" }), {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.permissions.dump());
        signInAs("OFFICE_OWNER", c.permissions);
        QWidget *block = metrics(answer);
        // No values expected means no block at all, not a block without tiles.
        ASSERT_EQ(block != nullptr, !c.values.isEmpty());
        if (block) {
            EXPECT_EQ(labels(block, "metric-value"), c.values);
            EXPECT_EQ(child(*block, "dashboard-metric-sessions_week_total"), nullptr);
        }
    }
    // Nothing to show takes no room.
    signInAs("OFFICE_OWNER", Json::array());
    load(answer);
    // Calls the builder without the helper's blank widget, to see that the null comes from the
    // builder itself.
    EXPECT_EQ(dashboard::metrics(page_->state(), answer, nullptr), nullptr);
}

TEST_F(DashboardBlocksTest, MetricsFlowByWidthAndStackForALawyer)
{
    const Json answer = Json::parse(
        R"({"cases_total": 1, "clients_total": 2, "sessions_week_total": 3, "pending_tasks": 4})");
    struct Case {
        const char *role;
        int width;
        int perRow;
    };
    // Each pair of widths sits at or just under a step: 540 gives three in a row, 539 gives two.
    // By width alone 900 would give five, so the last row shows that the lawyer's role wins over
    // the width.
    for (const Case c : { Case { "OFFICE_OWNER", 700, 5 }, Case { "OFFICE_OWNER", 540, 3 },
             Case { "OFFICE_OWNER", 539, 2 }, Case { "LAWYER", 900, 1 } }) {
        SCOPED_TRACE(c.width);
        signInAs(c.role, everything);
        QWidget *block = metrics(answer, c.width);
        ASSERT_NE(block, nullptr);
        // The cast is unchecked: it relies on the metrics block being a FlowGrid.
        const auto &tiles = static_cast<FlowGrid *>(block)->pieces();
        ASSERT_EQ(tiles.size(), 4u);
        int onFirstRow = 0;
        for (const QWidget *tile : tiles) {
            // The comparison adds 1 for each tile level with the first one.
            onFirstRow += tile->y() == tiles.front()->y();
        }
        // At 700 there is room for five but there are four tiles, hence the smaller of the two.
        EXPECT_EQ(onFirstRow, std::min(4, c.perRow));
        // The gaps of 12 come off before the division, and the width is that of a full row even
        // when tiles are fewer: at 700 it is (700 - 48) / 5 = 130, at 539 it is (539 - 12) / 2 =
        // 263, and a lawyer's tile takes all 900.
        EXPECT_EQ(tiles.front()->width(), (c.width - 12 * (c.perRow - 1)) / c.perRow);
    }
}

// On a phone's width (420 less the page's margins) a figure's label takes a second line rather than
// losing its end.
TEST_F(DashboardBlocksTest, OnAPhonesWidthTheFigureLabelsShowWhole)
{
    const Json answer = Json::parse(
        R"({"cases_total": 28, "clients_total": 32, "sessions_week_total": 12, "pending_tasks": 18})");
    for (const char *language : { "ar", "en" }) {
        SCOPED_TRACE(language);
        // Set before the sign-in and the build, so the labels come out in this language.
        language_ = language;
        signInAs("OFFICE_OWNER", everything);
        QWidget *block = metrics(answer, 388);
        ASSERT_NE(block, nullptr);
        const auto shown = block->findChildren<QLabel *>(QStringLiteral("metric-label"));
        ASSERT_EQ(shown.size(), 4);
        for (const QLabel *label : shown) {
            // The ellipsis character would mean that the text itself had been shortened.
            EXPECT_FALSE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
            // Measures the wrapped text at the label's real width with height to spare, so the
            // result is the room the text needs rather than the room it got.
            const QRect needed = label->fontMetrics().boundingRect(
                QRect(0, 0, label->contentsRect().width(), 10000), Qt::TextWordWrap, label->text());
            EXPECT_LE(needed.height(), label->contentsRect().height()) << label->text().toStdString();
            // Wrapping breaks between words, so a single word too long for the label shows up here
            // as excess width and not as height.
            EXPECT_LE(needed.width(), label->contentsRect().width()) << label->text().toStdString();
        }
    }
}

TEST_F(DashboardBlocksTest, CaseStatusCountsOnlyPositiveNumbers)
{
    signInAs("OFFICE_OWNER", everything);
    // The counts are handed straight to the builder below, so the loaded answer can be empty.
    load(Json::object());
    // 3.7 is cut to 3, while the quoted number and the negative one each count as 0.
    const Json counts = Json::parse(R"({"open": 3.7, "on_hold": "2", "closed": -1})");
    auto *donut = qobject_cast<RaradeCaseStatusDonut *>(&piece(
        [&](QWidget *window) {
            return dashboard::caseStatusSummary(page_->state(), dashboard::caseStatusCounts(&counts), window);
        },
        400));
    ASSERT_NE(donut, nullptr);
    EXPECT_EQ(donut->counts(), (std::array<qint64, 3> { 3, 0, 0 }));
    // A status with a count of 0 keeps its label.
    const QStringList shown = labels(donut);
    for (const char *text : { "Open", "On hold", "Closed", "Cases" }) {
        EXPECT_TRUE(shown.contains(QString::fromLatin1(text))) << text;
    }
}

TEST_F(DashboardBlocksTest, TheCalendarLaysOutTheMonthShown)
{
    struct Case {
        const char *language;
        QDate month;
        int offset;
        int cells;
        const char *title;
    };
    // Arabic weeks start on Saturday and English ones on Sunday. 1 August 2026 is a Saturday: in
    // Arabic it takes the first cell and 31 days fit in 35, in English six blanks come first and
    // 37 cells round up to 42. Rows without a title leave the title unchecked.
    const Case cases[] = {
        { "ar", QDate(2026, 8, 1), 0, 35, nullptr },
        { "en", QDate(2026, 8, 1), 6, 42, "August 2026" },
        { "en", QDate(2026, 5, 1), 5, 42, "May 2026" },
        { "ar", QDate(2026, 5, 1), 6, 42, nullptr },
        { "en", QDate(2028, 2, 1), 2, 35, "February 2028" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.month.toString(Qt::ISODate).toStdString() + c.language);
        language_ = c.language;
        signInAs("OFFICE_OWNER", everything);
        load(march);
        // Set after the load, so the month asked for replaces the answer's March.
        page_->state().setCalendarMonth(c.month);
        QWidget &shown = calendar();
        const QStringList cells = cellTexts(shown);
        ASSERT_EQ(cells.size(), c.cells);
        // The search matches whole entries, so "1" does not stop at "10", and its index equals the
        // number of blanks before the month.
        EXPECT_EQ(cells.indexOf(QStringLiteral("1")), c.offset);
        // The blanks before and after the month together: 42 - 31 = 11 for May 2026.
        EXPECT_EQ(cells.count(QString()), c.cells - c.month.daysInMonth());
        if (c.title) {
            EXPECT_EQ(labels(&shown, "calendar-title"), QStringList { QString::fromLatin1(c.title) });
        }
        const auto *grid = child<FlowGrid>(shown, "calendar-grid");
        // In every row but the first this is a blank cell, so blanks are held to the height of 44
        // as well.
        EXPECT_EQ(grid->pieces().front()->height(), 44);
    }
}

TEST_F(DashboardBlocksTest, TheMonthStepsAcrossTheYear)
{
    struct Case {
        QDate from;
        const char *button;
        const char *title;
    };
    for (const Case c : { Case { QDate(2027, 1, 1), "calendar-previous", "December 2026" },
             Case { QDate(2026, 12, 1), "calendar-next", "January 2027" } }) {
        signInAs("OFFICE_OWNER", everything);
        load(march);
        page_->state().setCalendarMonth(c.from);
        // The click changes the month in the page's state; the next line builds a new calendar to
        // read it.
        QTest::mouseClick(child<QToolButton>(calendar(), c.button), Qt::LeftButton);
        EXPECT_EQ(labels(&calendar(), "calendar-title"), QStringList { QString::fromLatin1(c.title) });
        // Stepping to another month picks no day.
        EXPECT_EQ(page_->state().selectedDay(), std::nullopt);
    }
}

TEST_F(DashboardBlocksTest, TodayAndTheMarksFollowTheAnswerNotTheDevice)
{
    // The device is in April; the answer's day is 10 March.
    time_.advance(std::chrono::hours(24 * 100));
    signInAs("OFFICE_OWNER", everything);
    load(march);
    QWidget &shown = calendar();
    EXPECT_EQ(labels(&shown, "calendar-title"), QStringList { QStringLiteral("March 2026") });
    // Both flags go into one list, so any day selected or marked beyond the two expected fails the
    // test too.
    QStringList flagged;
    for (const CalendarDay *day : shown.findChildren<CalendarDay *>()) {
        if (day->look().selected) {
            flagged << QStringLiteral("selected %1").arg(day->look().day);
        }
        if (day->look().marked) {
            flagged << QStringLiteral("marked %1").arg(day->look().day);
        }
    }
    // Today is the selected day until another is picked; 10 April marks nothing in March.
    EXPECT_EQ(flagged, (QStringList { QStringLiteral("selected 10"), QStringLiteral("marked 31") }));
}

TEST_F(DashboardBlocksTest, ATappedDayOpensThePersonalCalendarOnlyForOwnersAndLawyers)
{
    struct Case {
        const char *role;
        bool sample;
        bool opens;
    };
    for (const Case c : { Case { "OFFICE_OWNER", false, true }, Case { "LAWYER", false, true },
             Case { "OFFICE_OWNER", true, false }, Case { "SECRETARY", false, false } }) {
        SCOPED_TRACE(std::string(c.role) + (c.sample ? " sample" : ""));
        // The navigator is shared by all rows, so earlier requests must go before this row's are
        // counted.
        navigator_.requests.clear();
        signInAs(c.role, everything);
        load(march);
        page_->state().setSamplePreview(c.sample);
        QTest::mouseClick(child(calendar(), "calendar-day-20"), Qt::LeftButton);
        // The tap selects the day for every role, also where nothing opens, and the month stays as
        // it was.
        EXPECT_EQ(page_->state().selectedDay(), QDate(2026, 3, 20));
        EXPECT_EQ(page_->state().calendarMonth(), QDate(2026, 3, 1));
        ASSERT_EQ(navigator_.requests.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(navigator_.requests[0].kind, NavigationRequest::Kind::pushNamed);
            EXPECT_EQ(navigator_.requests[0].target, QStringLiteral("PersonalCalendar"));
            // The day is sent as its midnight at +04:00, not in UTC.
            EXPECT_EQ(navigator_.requests[0].args, (Json { { "at", "2026-03-20T00:00:00+04:00" } }));
        }
    }
}

TEST_F(DashboardBlocksTest, TheMonthAndDayChosenSurviveAReload)
{
    signInAs("OFFICE_OWNER", everything);
    load(march);
    page_->state().setCalendarMonth(QDate(2026, 6, 1));
    page_->state().setSelectedDay(QDate(2026, 6, 2));
    page_->state().reload();
    // The reload is not finished when the call returns. Without the wait the checks could pass on
    // the state from before the new answer, whose date is in March.
    ASSERT_TRUE(test::processUntil([this] { return !page_->state().loading(); }));
    EXPECT_EQ(page_->state().calendarMonth(), QDate(2026, 6, 1));
    EXPECT_EQ(page_->state().selectedDay(), QDate(2026, 6, 2));
    EXPECT_EQ(labels(&calendar(), "calendar-title"), QStringList { QStringLiteral("June 2026") });
}

TEST_F(DashboardBlocksTest, TheArabicCalendarReadsRightToLeftFromSaturday)
{
    language_ = "ar";
    signInAs("OFFICE_OWNER", everything);
    load(march);
    QWidget &shown = calendar();
    EXPECT_TRUE(test::laidOutRightToLeft(&shown));
    const auto *weekdays = child<FlowGrid>(shown, "calendar-weekdays");
    EXPECT_EQ(weekdays->pieces().front()->objectName(), QStringLiteral("weekday-sat"));
    // The pieces keep their logical order, Saturday first; it is the layout that puts the first
    // one on the right.
    EXPECT_TRUE(test::firstColumnOnTheRight(weekdays->pieces()[0], weekdays->pieces()[1]));
}

TEST_F(DashboardBlocksTest, ShortListsShowFourRowsOrSayTheyAreEmpty)
{
    signInAs("OFFICE_OWNER", everything);
    load(Json::object());
    Json seven = Json::array();
    for (int i = 1; i <= 7; ++i) {
        // 21:07 UTC is 01:07 on the next day at +04:00, so a date cut from the text would read 4
        // March.
        seven.push_back(Json { { "id", i }, { "title", "Hearing " + std::to_string(i) },
            { "scheduled_at", "2026-03-04T21:07:00Z" } });
    }
    QWidget &rows = mini(seven, "sessions");
    EXPECT_EQ(rows.findChildren<QWidget *>(QStringLiteral("mini-row")).size(), 4);
    // The office day of a hearing late in the UTC evening is the next one.
    EXPECT_EQ(labels(&rows, "mini-date").value(0), QStringLiteral("2026-03-05"));
    // Clicks the second row, so the id of 2 below shows that a row opens its own record and not
    // the first.
    QTest::mouseClick(rows.findChildren<QWidget *>(QStringLiteral("mini-row")).value(1), Qt::LeftButton);
    // Stops here if nothing was requested, as back() on an empty container is undefined.
    ASSERT_FALSE(navigator_.requests.empty());
    EXPECT_EQ(navigator_.requests.back().args.at("session").at("id"), 2);

    struct Case {
        const char *module;
        const char *text;
    };
    for (const Case c : { Case { "cases", "No urgent items in the current view." },
             Case { "sessions", "No records yet" }, Case { "notifications", "No records yet" } }) {
        // An empty list is built as a bare label in place of the rows, so the cast doubles as the
        // check that there are none.
        auto *line = qobject_cast<QLabel *>(&mini(Json::array(), c.module));
        ASSERT_NE(line, nullptr) << c.module;
        EXPECT_EQ(line->text(), QString::fromLatin1(c.text)) << c.module;
    }
}

} // namespace
} // namespace rarade
