/*
 * Drives a RequiredActionsBoard against a fake server and a fake clock, checking the badges on its
 * three cards, the list reads it sends and how it is laid out. The board and its panel read the
 * same list path, so the fixture tells their requests apart by the category parameter. A test sets
 * the route's answer, opens the board, then runs the event loop until the reads or badges reach
 * the wanted state. Moving time_ on by 60 seconds brings a recount, so a new answer has to be in
 * place before the clock moves.
 */
#include "app/case_page/case_deadline_panel.h"
#include "app/case_page/required_actions_board.h"
#include "tests/case_page/deadline_test_support.h"
#include "tests/modules/act_form_driving.h"

#include <QAccessible>
#include <QTest>

namespace rarade::test {
namespace {

using namespace std::chrono_literals;

class RequiredActionsBoardTest : public DeadlineTest {
protected:
    // The board's count reads carry no category; its panel's always do.
    std::vector<FakeRequest> countReads() const
    {
        std::vector<FakeRequest> out;
        for (const FakeRequest &read : listReads()) {
            if (queryValue(read, "category").isEmpty()) {
                out.push_back(read);
            }
        }
        return out;
    }
    // The complement of countReads(), so a list read falls in exactly one of the two.
    std::vector<FakeRequest> panelReads() const
    {
        std::vector<FakeRequest> out;
        for (const FakeRequest &read : listReads()) {
            if (!queryValue(read, "category").isEmpty()) {
                out.push_back(read);
            }
        }
        return out;
    }
    // Badge texts in card order: zeziv, urgent, task. A dash means the count is not known, which
    // is not the same as "0".
    static QStringList badges(const RequiredActionsBoard &board)
    {
        QStringList out;
        for (const RequiredActionCard *card : board.cards()->cards()) {
            out << card->countText();
        }
        return out;
    }
    // Returns once a count read has reached the server and the panel is idle. The badges may still
    // be waiting for their answer, so tests go on to countsShown(). A held reply would keep the
    // panel busy and this wait from ending well, so a test that holds one calls open() itself.
    RequiredActionsBoard &openBoard(RequiredActionsBoardOptions options = {})
    {
        RequiredActionsBoard &board = open<RequiredActionsBoard>(std::move(options));
        EXPECT_TRUE(
            processUntil([&] { return !countReads().empty() && !board.panel()->controller().busy(); }));
        return board;
    }
    bool countsShown(const RequiredActionsBoard &board, const QStringList &expected)
    {
        return processUntil([&] { return badges(board) == expected; });
    }
};

TEST_F(RequiredActionsBoardTest, CountsDistinctOpenCasesPerCategory)
{
    // Rows 1 to 3 are open in one case, and appeal and cassation share the first card, so together
    // they make 1. Row 4 drops out for its closed case, row 5 for its completed status, row 7
    // because "other" belongs to no card, and row 8 because its case_id is a number. Row 6 gives
    // the urgent 1 and row 9 the task 1.
    answerList(deadlinePage(Json::array({
        deadline("1", "appeal", "open", 1),
        deadline("2", "cassation", "open", 2),
        deadline("3", "appeal", "open", 3),
        deadline("4", "appeal", "open", 3, { { "case_id", "c2" }, { "case_status", "closed" } }),
        deadline("5", "urgent", "completed", 3, { { "case_id", "c3" } }),
        deadline("6", "urgent", "open", 3, { { "case_id", "c4" } }),
        deadline("7", "other", "open", 3, { { "case_id", "c5" } }),
        deadline("8", "task", "open", 3, { { "case_id", 9 } }),
        deadline("9", "task", "open", 3, { { "case_id", "c6" } }),
    })));
    RequiredActionsBoard &board = openBoard();
    ASSERT_TRUE(countsShown(board, lines({ "1", "1", "1" })));
    const FakeRequest read = countReads().front();
    // No category is sent, so one read serves all three cards.
    EXPECT_EQ(read.query, QByteArray("active=true&assignment_view=true&page=1&page_size=100"));
    EXPECT_EQ(
        board.cards()->cards().front()->badge()->toolTip(), QStringLiteral("Open cases that need action"));
}

TEST_F(RequiredActionsBoardTest, CountsReadEveryPageAndStopAtTheHundredth)
{
    // Each page holds one appeal in a case of its own, c1, c2 and so on, so three pages count 3.
    // With 1000 pages the reading ends after 100 and the badges show dashes, not a partial 100.
    const struct {
        const char *name;
        int pages;
        QStringList badges;
        size_t reads;
    } cases[] = {
        { "three pages", 3, lines({ "3", "0", "0" }), 3 },
        { "a server that never ends", 1000, lines({ "—", "—", "—" }), 100 },
    };
    for (const auto &c : cases) {
        const int pages = c.pages;
        // The second argument of deadlinePage() says whether more follows: with 3 pages, pages 1
        // and 2 say yes and page 3 says no.
        server_->route("GET", listPath.toByteArray(), [pages](const FakeRequest &request) {
            const int page = queryValue(request, "page").toInt();
            const std::string caseId = "c" + std::to_string(page);
            return jsonReply(
                deadlinePage(Json::array({ deadline("1", "appeal", "open", 3, { { "case_id", caseId } }) }),
                    page < pages));
        });
        // The request log still holds the reads of the case before, so only the difference counts.
        const size_t before = countReads().size();
        RequiredActionsBoard &board = open<RequiredActionsBoard>(RequiredActionsBoardOptions {});
        ASSERT_TRUE(processUntil([&] { return countReads().size() >= before + c.reads; })) << c.name;
        // The condition never holds, so this just runs the event loop for 100 ms. A read too many
        // gets time to arrive; without the wait a 101st would go unseen.
        processUntil([] { return false; }, 100ms);
        EXPECT_EQ(countReads().size() - before, c.reads) << c.name;
        EXPECT_EQ(badges(board), c.badges) << c.name;
    }
}

TEST_F(RequiredActionsBoardTest, AFailureDashesEveryBadgeUntilARecountSucceeds)
{
    answerList(deadlinePage(Json::array({ deadline("1", "appeal", "open", 1) })));
    RequiredActionsBoard &board = openBoard();
    ASSERT_TRUE(countsShown(board, lines({ "1", "0", "0" })));
    // The first count stood at 1, 0, 0. The failed recount replaces the zeros as well as the 1,
    // since none of them is known any longer.
    server_->route("GET", listPath.toByteArray(), jsonReply(R"({"error":"boom"})", 500));
    time_.advance(60s);
    ASSERT_TRUE(countsShown(board, lines({ "—", "—", "—" })));
    answerList(deadlinePage(Json::array({ deadline("1", "urgent", "open", 1) })));
    time_.advance(60s);
    ASSERT_TRUE(countsShown(board, lines({ "0", "1", "0" })));
}

TEST_F(RequiredActionsBoardTest, AnOlderCountFinishingLastIsDropped)
{
    FakeReply older = jsonReply(deadlinePage(Json::array({ deadline("1", "appeal", "open", 1) })));
    older.holdUntilReleased = true;
    server_->route("GET", listPath.toByteArray(), older);
    RequiredActionsBoard &board = open<RequiredActionsBoard>(RequiredActionsBoardOptions {});
    // Both first reads must have reached the server before the route changes, or the later one
    // would get the new answer instead of the held one.
    ASSERT_TRUE(processUntil([&] { return countReads().size() == 1 && panelReads().size() == 1; }));
    answerList(deadlinePage(Json::array(
        { deadline("1", "task", "open", 1), deadline("2", "task", "open", 1, { { "case_id", "c2" } }) })));
    // The recount starts while the first count is still held, and its two task cases give 0, 0, 2.
    time_.advance(60s);
    ASSERT_TRUE(countsShown(board, lines({ "0", "0", "2" })));
    // The held answer arrives last and would turn the badges into 1, 0, 0 if it were applied.
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !board.panel()->controller().busy(); }));
    processUntil([] { return false; }, 100ms);
    EXPECT_EQ(badges(board), lines({ "0", "0", "2" }));
}

TEST_F(RequiredActionsBoardTest, ChoosingACategoryEndsTheFocusAndReadsPageOne)
{
    answerList(deadlinePage(Json::array({ deadline("a1", "appeal", "open", 1) })));
    RequiredActionsBoardOptions options;
    options.actionId = QStringLiteral("a1");
    const struct {
        const char *name;
        std::function<QWidget *(const RequiredActionsBoard &)> control;
        const char *category;
    } cases[] = {
        { "another category", [](const RequiredActionsBoard &board) { return board.cards()->cards()[1]; },
            "urgent" },
        { "show all", [](const RequiredActionsBoard &board) { return board.showAllButton(); }, "zeziv" },
    };
    for (const auto &c : cases) {
        RequiredActionsBoard &board = openBoard(options);
        ASSERT_TRUE(
            processUntil([&] { return !panelReads().empty() && !board.panel()->controller().busy(); }));
        // With a focused action the panel asks for that id and sends active=false; after the click
        // the id is gone and active is true.
        EXPECT_EQ(panelReads().back().query,
            QByteArray("action_id=a1&assignment_view=true&urgent=false&active=false&category=zeziv&page=1"
                       "&page_size=12"))
            << c.name;
        EXPECT_FALSE(board.showAllButton()->isHidden()) << c.name;
        const size_t before = panelReads().size();
        QTest::mouseClick(c.control(board), Qt::LeftButton);
        // The larger count shows that the click has sent its read. Waiting for an idle panel alone
        // could end before that read began.
        ASSERT_TRUE(processUntil([&] {
            return panelReads().size() > before && !board.panel()->controller().busy();
        })) << c.name;
        EXPECT_FALSE(board.controller().focusedActionId()) << c.name;
        EXPECT_TRUE(board.showAllButton()->isHidden()) << c.name;
        EXPECT_EQ(panelReads().back().query,
            QByteArray("assignment_view=true&urgent=false&active=true&category=") + c.category
                + "&page=1&page_size=12")
            << c.name;
    }
}

TEST_F(RequiredActionsBoardTest, ADecisionOnTheBoardRecounts)
{
    server_->route("POST", "/api/v1/case-deadlines/a1/resolve", jsonReply(R"({"ok":true})"));
    answerList(deadlinePage(Json::array({ deadline("a1", "appeal", "open", 1, { { "can_act", true } }) }),
        false, { { "action_assignment", true } }));
    RequiredActionsBoard &board = openBoard();
    ASSERT_TRUE(processUntil([&] { return board.panel()->rows().size() == 1; }));
    QTest::mouseClick(board.panel()->rows().front(), Qt::LeftButton);
    auto *dialog = shownWindow<CaseDeadlineDecisionDialog>();
    ASSERT_TRUE(dialog);
    // Taken just before the decision. The clock stays still from here on, so a new count read
    // comes from the decision and not from the minute passing.
    const size_t counts = countReads().size();
    const size_t rows = panelReads().size();
    QTest::mouseClick(dialog->button("completed"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return countReads().size() > counts && panelReads().size() > rows; }));
}

TEST_F(RequiredActionsBoardTest, CardsStandSideBySideFrom720)
{
    answerList(deadlinePage(Json::array()));
    RequiredActionsBoard &board = openBoard();
    RequiredActionCards *cards = board.cards();
    // The two sides of the limit, then a wide size again, so the cards must also return from a
    // column to a row.
    const struct {
        int width;
        bool beside;
    } cases[] = { { 720, true }, { 719, false }, { 1200, true } };
    for (const auto &c : cases) {
        cards->resize(c.width, cards->heightForWidth(c.width));
        const std::vector<RequiredActionCard *> &shown = cards->cards();
        ASSERT_EQ(shown.size(), 3u);
        if (c.beside) {
            EXPECT_EQ(shown[0]->y(), shown[2]->y()) << c.width;
            EXPECT_EQ(shown[0]->width(), shown[2]->width()) << c.width;
            // QRect::right() is x + width - 1, hence the extra 1. A card at x 0 that is 232 wide
            // has right() 231, and a neighbour at 244 gives 244 - 231 - 1 = 12.
            EXPECT_EQ(shown[1]->x() - shown[0]->geometry().right() - 1, 12) << c.width;
        } else {
            EXPECT_EQ(shown[0]->x(), shown[2]->x()) << c.width;
            EXPECT_EQ(shown[1]->y() - shown[0]->geometry().bottom() - 1, 8) << c.width;
            EXPECT_EQ(shown[0]->width(), c.width) << c.width;
        }
    }
}

TEST_F(RequiredActionsBoardTest, CardsAreButtonsThatSaySelected)
{
    answerList(deadlinePage(Json::array()));
    RequiredActionsBoard &board = openBoard();
    const std::vector<RequiredActionCard *> &cards = board.cards()->cards();
    QStringList titles;
    for (RequiredActionCard *card : cards) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(card);
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        // No category was chosen, so zeziv is the one selected from the start.
        EXPECT_EQ(accessible->state().selected, card->category() == u"zeziv")
            << card->category().toStdString();
        EXPECT_EQ(accessible->state().checked, card->category() == u"zeziv")
            << card->category().toStdString();
        titles << accessible->text(QAccessible::Name);
    }
    EXPECT_EQ(titles, lines({ "Zeziv deadlines", "Urgent orders", "Lawyer tasks" }));
}

TEST_F(RequiredActionsBoardTest, ArabicReadsRightToLeft)
{
    language_ = "ar";
    answerList(deadlinePage(Json::array({ deadline("a1", "appeal", "open", 1) })));
    RequiredActionsBoard &board = openBoard();
    // Wide enough to keep the cards in one row; stacked cards would have no first column to
    // compare.
    board.resize(1000, 700);
    ASSERT_TRUE(processUntil([&] { return board.panel()->rows().size() == 1; }));
    EXPECT_TRUE(laidOutRightToLeft(&board));
    const std::vector<RequiredActionCard *> &cards = board.cards()->cards();
    EXPECT_TRUE(firstColumnOnTheRight(cards[0], cards[1]));
    EXPECT_EQ(cards[0]->text(), QStringLiteral("المدد القانونية المتبقية"));
}

} // namespace
} // namespace rarade::test
