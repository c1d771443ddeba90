/*
 * Checks that a window's notice board shows one notice at a time and queues the rest. The tests
 * move a ManualTime forward by hand, so the exact millisecond at which a notice gives way can be
 * checked without waiting. Each board is fetched through NoticeBoard::of with that clock before
 * anything is shown.
 */
#include "app/ui/notices.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace rarade {
namespace {

TEST(NoticeBoardTest, EachNoticeStaysFiveSecondsAndTheNextWaits)
{
    // Declared before the window so that it is destroyed after it.
    ManualTime time;
    QWidget window;
    window.resize(800, 600);
    NoticeBoard *board = NoticeBoard::of(&window, time);
    // Asking again for the same window must return the same board, or notices would not share one
    // queue.
    ASSERT_EQ(NoticeBoard::of(&window, time), board);

    board->show(QStringLiteral("first"));
    board->show(QStringLiteral("second"));
    EXPECT_EQ(board->current(), QStringLiteral("first"));
    EXPECT_EQ(board->waiting(), QStringList { QStringLiteral("second") });

    time.advance(std::chrono::milliseconds(4999));
    EXPECT_EQ(board->current(), QStringLiteral("first"));
    time.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(board->current(), QStringLiteral("second"));
    // The second notice gets its full five seconds from when it appears, so it ends at 10 seconds
    // in all.
    time.advance(std::chrono::seconds(5));
    EXPECT_EQ(board->current(), QString());
    // An empty queue must leave no timer running, and the board must still accept a new notice
    // afterwards.
    EXPECT_EQ(time.pendingTimers(), 0);

    board->show(QStringLiteral("third"));
    EXPECT_EQ(board->current(), QStringLiteral("third"));
}

TEST(NoticeBoardTest, ANoticeGivenADurationStaysThatLongAndTheNextTakesItsOwn)
{
    ManualTime time;
    QWidget window;
    NoticeBoard *board = NoticeBoard::of(&window, time);
    board->show(QStringLiteral("short"), std::chrono::seconds(4));
    board->show(QStringLiteral("default"));
    // The boundary falls at 4000 ms. The next notice then runs for the default 5000 ms, not the
    // 4000 of the one before it.
    time.advance(std::chrono::milliseconds(3999));
    EXPECT_EQ(board->current(), QStringLiteral("short"));
    time.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(board->current(), QStringLiteral("default"));
    time.advance(std::chrono::milliseconds(4999));
    EXPECT_EQ(board->current(), QStringLiteral("default"));
    time.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(board->current(), QString());
}

TEST(NoticeBoardTest, NoticeOfAChildGoesToItsWindow)
{
    ManualTime time;
    QWidget window;
    auto *child = new QWidget(&window);
    // The board is made first with the test's clock, because forms::notice is not given one.
    NoticeBoard *board = NoticeBoard::of(&window, time);
    forms::notice(child, QStringLiteral("saved"));
    EXPECT_EQ(board->current(), QStringLiteral("saved"));
}

} // namespace
} // namespace rarade
