/*
 * Checks the work board at two levels: the plain rules for lanes and calendar days, then the built
 * widget. The fixture signs in and loads an empty task list before a test builds a board through
 * board(), which takes the body width and the window size separately. Results are read back
 * through object names, label texts and geometry. The last two tests cover how a chosen mode
 * outlives its board, first through a TodayWorkModeStore shared by several boards, then through
 * the home across a reload.
 */
#include "app/dashboard/home/today_work_board.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/theme.h"
#include "tests/dashboard/dashboard_test_support.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QVariantAnimation>

namespace rarade::test {
namespace {

using namespace today_work_board;

TEST(TodayWorkBoardRules, LanesPerLineWidthAndHeight)
{
    struct Case {
        int body, mode;
        bool compact;
        int perLine;
    };
    // The limits are inclusive: 570 is the first body width with four lanes and 400 the first with
    // two, so 569 falls to two and 399 to one. Compact or list mode gives one lane per line even
    // at 1200.
    for (const Case c : { Case { 500, boardMode, false, 2 }, Case { 600, boardMode, false, 4 },
             Case { 570, boardMode, false, 4 }, Case { 569, boardMode, false, 2 },
             Case { 400, boardMode, false, 2 }, Case { 399, boardMode, false, 1 },
             Case { 1200, boardMode, true, 1 }, Case { 1200, listMode, false, 1 } }) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(lanesPerLine(c.body, c.mode, c.compact), c.perLine);
    }
    // The numbers fit a gap of 8 between lanes: 600 less three gaps is 576, a quarter of which is
    // 144; 500 less one gap is 492, half of which is 246.
    EXPECT_EQ(laneWidth(600, 4), 144);
    EXPECT_EQ(laneWidth(500, 2), 246);
    // The tall minimum of 205 needs three things at once: board mode, not compact, and a last
    // argument of at least 800. Missing one of them gives 64.
    EXPECT_EQ(laneMinHeight(boardMode, false, 800), 205);
    EXPECT_EQ(laneMinHeight(boardMode, false, 799), 64);
    EXPECT_EQ(laneMinHeight(boardMode, true, 1280), 64);
    EXPECT_EQ(laneMinHeight(listMode, false, 1280), 64);
}

// Without a date the item counts as unscheduled, which the calendar rules must leave out.
TodayWorkItem item(int lane, std::optional<QDateTime> date = std::nullopt, const char *title = "t")
{
    return { .date = date,
        .lane = lane,
        .module = QStringLiteral("tasks"),
        .record = Json::object(),
        .title = QString::fromUtf8(title) };
}

QDateTime day(int d)
{
    return QDateTime(QDate(2026, 3, d), QTime(10, 0));
}

TEST(TodayWorkBoardRules, CalendarSpanBoundsAndOpening)
{
    // The input is unsorted, names the 9th twice and holds one undated item, so the bounds must
    // come from the dated days alone.
    const CalendarSpan span = calendarSpan({ item(1, day(9)), item(1), item(0, day(3)), item(2, day(9)) });
    EXPECT_EQ(span.first(), QDate(2026, 3, 3));
    EXPECT_EQ(span.last(), QDate(2026, 3, 9));
    // The 5th lies between the bounds but has no item. The span therefore answers by day, not by
    // range, and opening() falls back from the 5th to the first day while it keeps the 9th.
    EXPECT_FALSE(span.has(QDate(2026, 3, 5)));
    EXPECT_EQ(span.opening(std::nullopt), QDate(2026, 3, 3));
    EXPECT_EQ(span.opening(QDate(2026, 3, 5)), QDate(2026, 3, 3));
    EXPECT_EQ(span.opening(QDate(2026, 3, 9)), QDate(2026, 3, 9));
    EXPECT_TRUE(calendarSpan({ item(1) }).days.empty());
}

class TodayWorkBoardTest : public DashboardTest {
protected:
    // The maker moves the options out, so it can serve one call only. A reduced motion theme goes
    // on the parent before the board is constructed, so that the board finds it from its first
    // moment. The default window of 1280 is wide enough for tall lanes.
    TodayWorkBoard &board(TodayWorkBoardOptions options, int width, int window = 1280, bool still = false)
    {
        return static_cast<TodayWorkBoard &>(piece(
            [&](QWidget *parent) {
                if (still) {
                    Theme theme = Theme::application();
                    theme.reducedMotion = true;
                    Theme::set(parent, theme);
                }
                return new TodayWorkBoard(page_->state().context(), std::move(options), parent);
            },
            width, window));
    }
    void SetUp() override
    {
        DashboardTest::SetUp();
        signInAs("OFFICE_OWNER", Json { "sessions.read", "tasks.read" });
        load(Json { { "today_tasks", Json::array() } });
    }
};

TEST_F(TodayWorkBoardTest, LanesHeadingsAndEmptyTexts)
{
    TodayWorkBoard &b = board({ .title = QStringLiteral("x"), .items = { item(0), item(0), item(3) } }, 600);
    EXPECT_EQ(labels(&b, "today-work-lane-name"),
        (QStringList { QStringLiteral("Urgent  (2)"), QStringLiteral("Upcoming  (0)"),
            QStringLiteral("In progress  (0)"), QStringLiteral("Completed  (1)") }));
    // Lanes 1 and 2 got no items, hence two empty texts.
    EXPECT_EQ(labels(&b, "today-work-empty").size(), 2);
    EXPECT_EQ(b.findChildren<PriorityPulse *>().size(), 2);
    const QWidget *first = child(b, "today-work-lane-0");
    const QWidget *last = child(b, "today-work-lane-3");
    // An equal y for lanes 0 and 3 means that 600 puts all four on one line.
    EXPECT_EQ(first->y(), last->y());
    EXPECT_GE(first->height(), 205);

    TodayWorkBoard &arabic
        = board({ .arabic = true, .title = QStringLiteral("x"), .items = { item(0), item(0) } }, 600);
    EXPECT_EQ(labels(&arabic, "today-work-lane-name").front(), QStringLiteral("عاجل  (2)"));
    EXPECT_EQ(arabic.layoutDirection(), Qt::RightToLeft);
}

TEST_F(TodayWorkBoardTest, LanesPerLineAndHeightFollowTheWidths)
{
    struct Case {
        int width, window;
        bool compact;
        int perLine;
        bool tall;
    };
    // Body and window vary on their own: 600 in 800 and 600 in 799 both keep four lanes, but the
    // second loses the tall minimum.
    for (const Case c : { Case { 500, 1280, false, 2, true }, Case { 600, 1280, false, 4, true },
             Case { 399, 1280, false, 1, true }, Case { 1000, 1280, true, 1, false },
             Case { 600, 800, false, 4, true }, Case { 600, 799, false, 4, false } }) {
        SCOPED_TRACE(testing::Message() << c.width << " in " << c.window << (c.compact ? " compact" : ""));
        TodayWorkBoard &b = board({ .compact = c.compact, .title = QStringLiteral("x") }, c.width, c.window);
        int sameLine = 0;
        const QWidget *first = child(b, "today-work-lane-0");
        for (int lane = 0; lane < 4; ++lane) {
            const QWidget *box = b.findChild<QWidget *>(QStringLiteral("today-work-lane-%1").arg(lane));
            // The comparison adds 0 or 1. Lane 0 counts itself, so a fully stacked board gives 1.
            sameLine += box->y() == first->y();
        }
        EXPECT_EQ(sameLine, c.perLine);
        EXPECT_EQ(first->height() >= 205, c.tall);
    }
}

TEST_F(TodayWorkBoardTest, TheBodyAnimatesItsHeightUnlessMotionIsReduced)
{
    for (const bool still : { false, true }) {
        SCOPED_TRACE(still);
        TodayWorkBoard &b
            = board({ .title = QStringLiteral("x"), .items = { item(0), item(1) } }, 600, 1280, still);
        b.selectMode(listMode);
        // The state is read without turning the event loop, so the animation has to start inside
        // selectMode(). The animation object must exist in the still case too, as it is
        // dereferenced there.
        EXPECT_EQ(b.sizeAnimation()->state() == QAbstractAnimation::Running, !still);
    }
}

TEST_F(TodayWorkBoardTest, EmptyBoardAndCalendar)
{
    TodayWorkBoard &b = board({ .calendarOffered = true, .title = QStringLiteral("x") }, 600);
    // One text for each of the four lanes; the calendar below shows a single text instead.
    EXPECT_EQ(labels(&b, "today-work-empty"), QStringList(4, QStringLiteral("No items")));
    b.selectMode(calendarMode);
    EXPECT_EQ(labels(&b, "today-work-empty"), QStringList { QStringLiteral("No scheduled work") });
}

TEST_F(TodayWorkBoardTest, CalendarIsBoundToTheDaysWithWork)
{
    // The later day comes first, so opening on the 3rd cannot be a matter of item order.
    TodayWorkBoard &b = board({ .calendarOffered = true,
                                  .title = QStringLiteral("x"),
                                  .items = { item(1, day(9), "nine"), item(1, day(3), "three") } },
        600);
    b.selectMode(calendarMode);
    QCalendarWidget *calendar = b.calendar();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->minimumDate(), QDate(2026, 3, 3));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 3, 9));
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 3));
    EXPECT_EQ(calendar->width(), 330);
    EXPECT_EQ(labels(&b, "today-work-entry-title"), QStringList { QStringLiteral("three") });
    // The 5th is inside the minimum and maximum, so the calendar's own bounds do not refuse it.
    // The board must put the selection back to the 3rd within this call, since nothing is
    // processed before the check.
    calendar->setSelectedDate(QDate(2026, 3, 5));
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 3));
}

TEST_F(TodayWorkBoardTest, ModeIsRememberedByTitleForThePage)
{
    // A bare QObject is enough as the key: the same object gives the same store again, and another
    // object gives a store that knows nothing of title a.
    QObject page;
    auto *store = TodayWorkModeStore::of(&page);
    EXPECT_EQ(TodayWorkModeStore::of(&page), store);
    board({ .calendarOffered = true, .title = QStringLiteral("a"), .modes = store }, 600)
        .selectMode(listMode);
    // A new board takes the mode from the store by its title; a title not yet stored starts in
    // board mode.
    EXPECT_EQ(board({ .title = QStringLiteral("a"), .modes = store }, 600).mode(), listMode);
    EXPECT_EQ(board({ .title = QStringLiteral("b"), .modes = store }, 600).mode(), boardMode);
    QObject other;
    EXPECT_EQ(board({ .title = QStringLiteral("a"), .modes = TodayWorkModeStore::of(&other) }, 600).mode(),
        boardMode);
}

TEST_F(TodayWorkBoardTest, TheHomeKeepsTheModeAcrossAReload)
{
    // The local name hides the fixture's method, hence the explicit this. Home and board are both
    // looked up again after the reload rather than reused.
    QWidget *home = &this->home(1000, { item(1) });
    auto *b = child<TodayWorkBoard>(*home, "today-work-board");
    ASSERT_TRUE(b);
    b->selectMode(listMode);
    page_->state().reload();
    EXPECT_TRUE(processUntil([this] { return !page_->state().loading(); }));
    home = &this->home(1000, { item(1) });
    EXPECT_EQ(child<TodayWorkBoard>(*home, "today-work-board")->mode(), listMode);
}

} // namespace
} // namespace rarade::test
