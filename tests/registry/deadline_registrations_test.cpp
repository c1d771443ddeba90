// The deadline panel, the required-actions board and the decision dialog as the program registers
// them: what the shell's urgent strip and "actionRequired" ask for by name, and the dialog the
// desktop chrome opens by name.
#include "app/case_page/case_deadline_panel.h"
#include "app/case_page/required_actions_board.h"
#include "app/registry/application_pages.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/pager.h"
#include "tests/modules/act_form_driving.h"
#include "tests/registry/registered_page.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::NavigationRequest;
using test::processUntil;

using RegisteredDeadlinesTest = test::ShellTest;

// The strip and the board are read from the demo office's own data, so no server routes are set.
// The expected counts depend on that data and change with it.
TEST_F(RegisteredDeadlinesTest, TheDemoOwnersUrgentStripAboveCasesInThePhoneFrame)
{
    registerApplicationPages(pages_);
    openDemo(true);
    MainShell &shell = openShell(700);
    shell.choose(QStringLiteral("cases"));
    // The phone frame holds the strip folded to its title line until it is tapped.
    QToolButton *fold = nullptr;
    // The assignment inside the condition is intended: it keeps the button for the click below and
    // ends the wait once it is no longer null.
    ASSERT_TRUE(
        processUntil([&] { return (fold = shown<QToolButton>(QStringLiteral("urgent-fold-head"))); }));
    // The tap has to come before the strip is looked for, because its rows are not shown while it
    // is folded.
    QTest::mouseClick(fold, Qt::LeftButton);
    CaseDeadlinePanel *strip = nullptr;
    ASSERT_TRUE(processUntil([&] {
        strip = shown<CaseDeadlinePanel>(QStringLiteral("urgent-deadlines-cases"));
        return strip && strip->controller().loaded() && !strip->controller().busy();
    }));
    // Twelve rows together with an enabled next button mean that the first page is full and that
    // more deadlines follow it.
    EXPECT_EQ(strip->rows().size(), 12u);
    Pager *pager = strip->findChild<Pager *>(QStringLiteral("pager"));
    ASSERT_TRUE(pager);
    EXPECT_TRUE(pager->nextButton()->isEnabled());
    EXPECT_EQ(pager->nextButton()->text(), QStringLiteral("Next"));

    shell.choose(QStringLiteral("actionRequired"));
    RequiredActionsBoard *board = nullptr;
    ASSERT_TRUE(processUntil([&] {
        board = shown<RequiredActionsBoard>(QStringLiteral("required-actions-board"));
        // The counts arrive separately from the board itself. Without this wait the first card
        // could be read before it has a number.
        return board && board->controller().counts();
    }));
    EXPECT_EQ(board->cards()->cards().front()->countText(), QStringLiteral("6"));
}

// At desktop width the strip shows without a fold to tap. The test guards against a layout that
// fits the rows into the strip by squeezing them.
TEST_F(RegisteredDeadlinesTest, TheUrgentStripsRowsKeepTheirHeightInAShortWindow)
{
    registerApplicationPages(pages_);
    openDemo(true);
    MainShell &shell = openShell(1280);
    shell.choose(QStringLiteral("cases"));
    CaseDeadlinePanel *strip = nullptr;
    ASSERT_TRUE(processUntil([&] {
        strip = shown<CaseDeadlinePanel>(QStringLiteral("urgent-deadlines-cases"));
        return strip && strip->controller().loaded() && !strip->controller().busy();
    }));
    // Heights mean something only once the layout has run, so pending work is let through before
    // any row is measured.
    settle();
    ASSERT_EQ(strip->rows().size(), 12u);
    for (const QWidget *row : strip->rows()) {
        // Below its minimum size hint a row would cut off its own content. Twelve rows pressed
        // into 280 pixels would get about 23 each.
        EXPECT_GE(row->height(), row->minimumSizeHint().height());
    }
    // The rows scroll inside the strip instead, and the cases page below keeps its room.
    auto *rows = strip->findChild<QScrollArea *>(QStringLiteral("rows-scroll"));
    ASSERT_TRUE(rows);
    EXPECT_LE(rows->height(), 280);
    // The content being taller than its viewport shows that the limit is met by scrolling, not by
    // the strip having too few rows to fill it.
    EXPECT_GT(rows->widget()->height(), rows->height());
}

// Follows one deadline from the arguments to the request, and from its row to the page it opens.
TEST_F(RegisteredDeadlinesTest, ThePanelReadsTheStripsArgumentsAndOpensTheCasePage)
{
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("cases.read")));
    server_->route("GET", "/api/v1/case-deadlines",
        jsonReply(
            R"({"items":[{"id":"d1","kind":"urgent","status":"open","case_id":"c 7","days_remaining":1}]})"));
    // The same keys that the strip passes by name. "key" does not appear in the request below,
    // while the other four do.
    auto &host = open<test::Registered>(pages_, "CaseDeadlinePanel",
        Json { { "key", "cases" }, { "urgent", true }, { "active", false }, { "page_size", 100 },
            { "assignment_view", true } });
    auto *panel = qobject_cast<CaseDeadlinePanel *>(host.page);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(processUntil([&] { return panel->rows().size() == 1; }));
    const std::vector<test::FakeRequest> reads = requestsTo("/api/v1/case-deadlines");
    ASSERT_EQ(reads.size(), 1u);
    // The query is compared byte for byte, so the order of its parameters counts as well. "active"
    // is sent even though it is false, and page=1 is added by the panel, since the arguments name
    // no page.
    EXPECT_EQ(reads.front().query,
        QByteArray("assignment_view=true&urgent=true&active=false&page=1&page_size=100"));
    QTest::mouseClick(
        panel->rows().front()->findChild<QPushButton *>(QStringLiteral("open-case")), Qt::LeftButton);
    ASSERT_EQ(navigator_.requests.size(), 1u);
    EXPECT_EQ(navigator_.requests.front().target, QStringLiteral("CasePage"));
    // The case id goes on as it came, with its space. Encoding belongs to request paths, not to
    // page arguments.
    EXPECT_EQ(navigator_.requests.front().args, (Json { { "case_id", "c 7" } }));
}

// Opened as a page of its own, the panel must show something whatever the list answers: a retry
// after a failure, a message when nothing is due.
TEST_F(RegisteredDeadlinesTest, TheUrgentDeadlinesPageNeverStaysBlank)
{
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("cases.read")));
    const struct {
        const char *name;
        test::FakeReply answer;
        // True where the answer counts as a failure and a retry is expected. False where the list
        // was read well but is empty, so the message takes the retry's place.
        bool retry;
    } cases[] = {
        { "not found", jsonReply(R"({"error":"not_found"})", 404), true },
        { "a server fault", jsonReply(R"({"error":"boom"})", 500), true },
        { "a list that is no list", jsonReply(R"({"items":{"id":"d1"}})"), true },
        { "nothing urgent", jsonReply(R"({"items":[]})"), false },
    };
    // As the desktop opens it for its urgent deadlines.
    const Json args { { "urgent", true }, { "active", false }, { "page_size", 12 },
        { "assignment_view", false }, { "title", "Urgent action required" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the page opens, since opening it sends the read. It also replaces the good
        // answer that the round before left on this path.
        server_->route("GET", "/api/v1/case-deadlines", c.answer);
        // Requests add up over the rounds. After the first round's read and its retry the count is
        // at least 2, so the second round waits for a third read and not for an old one.
        const size_t reads = requestsTo("/api/v1/case-deadlines").size();
        auto &host = open<test::Registered>(pages_, "CaseDeadlinePanel", args);
        auto *panel = qobject_cast<CaseDeadlinePanel *>(host.page);
        ASSERT_TRUE(panel);
        ASSERT_TRUE(processUntil([&] {
            // Both halves are needed: a panel that has not begun to read is not busy either, and
            // would pass the second half alone.
            return requestsTo("/api/v1/case-deadlines").size() > reads && !panel->controller().busy();
        }));
        EXPECT_FALSE(panel->empty());
        EXPECT_TRUE(panel->isVisible());
        ASSERT_TRUE(panel->findChild<QLabel *>(QStringLiteral("heading")));
        auto *retry = panel->findChild<QPushButton *>(QStringLiteral("retry"));
        // The retry button and the "no-actions" label exclude each other. The two checks together
        // demand exactly the one that fits the answer.
        EXPECT_EQ(retry != nullptr, c.retry);
        EXPECT_EQ(panel->findChild<QLabel *>(QStringLiteral("no-actions")) != nullptr, !c.retry);
        if (retry) {
            // The button carries the text of the failure itself. The failure is dereferenced here,
            // so it must still be held while the retry is on show.
            EXPECT_EQ(retry->text(), forms::failureText(context().strings(), *panel->controller().failure()));
            // The route is changed before the click, so that the retry meets a good answer with
            // one deadline.
            server_->route("GET", "/api/v1/case-deadlines",
                jsonReply(R"({"items":[{"id":"d1","kind":"urgent","status":"open","days_remaining":1}]})"));
            QTest::mouseClick(retry, Qt::LeftButton);
            ASSERT_TRUE(
                processUntil([&] { return panel->rows().size() == 1 && !panel->controller().busy(); }));
            // After a good read the retry must be gone, not merely sit beside the new row.
            EXPECT_FALSE(panel->findChild<QPushButton *>(QStringLiteral("retry")));
        }
        // Each answer gets a newly built panel, so no failure or row is carried over from the last
        // one.
        closePage();
    }
}

// The list is empty on purpose: the focus comes from the arguments and must hold even when the
// action is not among the rows.
TEST_F(RegisteredDeadlinesTest, TheBoardFocusesTheActionItIsGiven)
{
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("cases.read")));
    server_->route("GET", "/api/v1/case-deadlines", jsonReply(R"({"items":[]})"));
    auto &host = open<test::Registered>(
        pages_, "RequiredActionsBoard", Json { { "key", "actionRequired" }, { "action_id", "a9" } });
    auto *board = qobject_cast<RequiredActionsBoard *>(host.page);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->controller().focusedActionId(), QStringLiteral("a9"));
    // The board hands the id on to the panel inside it, so both have to know it.
    EXPECT_EQ(board->panel()->controller().options().actionId, QStringLiteral("a9"));
}

// The dialog's answer is a plain true or false for the caller that opened it by name. The count of
// posts shows whether that answer matches what was sent to the server.
TEST_F(RegisteredDeadlinesTest, TheDecisionDialogByNameAnswersWhetherADecisionWasRecorded)
{
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("cases.read")));
    server_->route("POST", "/api/v1/case-deadlines/task/t1/resolve", jsonReply(R"({"ok":true})"));
    const ShellPages::DialogOpener *opener
        = pages_.dialog(QStringLiteral("case_deadline_panel.showCaseDeadlineDecision"));
    // The pointer is checked here because the task below dereferences it.
    ASSERT_TRUE(opener);
    QWidget caller;
    caller.show();
    // The order of the rounds matters, because the posts are counted over the whole test. "back"
    // runs first and expects 0, then "completed" brings the count to 1.
    const struct {
        const char *button;
        bool answer;
        size_t posts;
    } cases[] = { { "back", false, 0 }, { "completed", true, 1 } };
    for (const auto &c : cases) {
        Json args { { "deadline",
            Json { { "id", "t1" }, { "kind", "task" }, { "title", "Call the client" } } } };
        std::optional<Json> answer;
        // The coroutine takes all it needs as parameters and captures nothing. The lambda is a
        // temporary that is gone after this statement, while the coroutine is still waiting for
        // the dialog. Parameters live on in its frame, and captures would dangle.
        launch(
            &caller,
            [](const ShellPages::DialogOpener *opener, QWidget *caller, PageContext context, Json args,
                std::optional<Json> *answer) -> Task<> {
                Json got = co_await (*opener)(caller, context, args);
                *answer = std::move(got);
            }(opener, &caller, context(), args, &answer),
            [](const ApiFailure &) {});
        auto *dialog = test::shownWindow<CaseDeadlineDecisionDialog>();
        ASSERT_TRUE(dialog) << c.button;
        QTest::mouseClick(dialog->button(c.button), Qt::LeftButton);
        // The answer comes only after the dialog has closed and the coroutine has resumed. Waiting
        // for it also keeps the local it writes to alive until the write is done.
        ASSERT_TRUE(processUntil([&] { return answer.has_value(); })) << c.button;
        EXPECT_EQ(*answer, Json(c.answer)) << c.button;
        EXPECT_EQ(requestsTo("/api/v1/case-deadlines/task/t1/resolve", "POST").size(), c.posts) << c.button;
    }
}

} // namespace
} // namespace rarade
