/*
 * Drives the actions a user takes from a deadline panel: deciding a deadline, setting a filing
 * deadline by hand and handing an action to a lawyer. Each test routes the server's answers, opens
 * a panel, clicks through to the dialog or form, and then checks what was posted and whether the
 * list was read again. A successful action is followed by one more list read, while a refused or
 * abandoned one leaves the list alone. The server's log grows through a test, so the looping tests
 * count from where each row starts.
 */
#include "app/case_page/case_deadline_panel.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/pager.h"
#include "tests/case_page/deadline_test_support.h"
#include "tests/modules/act_form_driving.h"

#include <QComboBox>
#include <QTest>

namespace rarade::test {
namespace {

using namespace std::chrono_literals;

class DeadlineDecisionTest : public DeadlineTest {
protected:
    // A case's panel with one action the user may decide, the decision dialog open over it.
    CaseDeadlinePanel &panelWithDecision(const char *kind, int *decisions = nullptr)
    {
        // The id holds a slash so that the paths show it encoded, as d%2F1. can_act is what makes
        // a click on the row ask for a decision.
        answerList(deadlinePage(Json::array({ deadline("d/1", kind, "open", 3, { { "can_act", true } }) })));
        CaseDeadlinePanelOptions options;
        options.caseId = QStringLiteral("c1");
        // The pointer is copied into the callback, so the caller's counter must live as long as
        // the panel may call back. Null means that nobody counts.
        options.onChanged = [decisions] {
            if (decisions) {
                ++*decisions;
            }
        };
        CaseDeadlinePanel &panel = openPanel(options);
        EXPECT_EQ(panel.rows().size(), 1u);
        QTest::mouseClick(panel.rows().front(), Qt::LeftButton);
        dialog_ = shownWindow<CaseDeadlineDecisionDialog>();
        // An ASSERT would need a void function, and this one returns the panel. So each test
        // asserts dialog_ itself before using it.
        EXPECT_TRUE(dialog_);
        return panel;
    }

    // Set anew by each panelWithDecision() call. It does not own the dialog and is not cleared
    // when the dialog goes.
    CaseDeadlineDecisionDialog *dialog_ = nullptr;
};

TEST_F(DeadlineDecisionTest, TheDialogNamesTheActionAndItsCase)
{
    panelWithDecision("appeal");
    ASSERT_TRUE(dialog_);
    EXPECT_EQ(
        shown(dialog_->findChild<QLabel *>(QStringLiteral("title"))), QStringLiteral("Appeal the ruling"));
    EXPECT_EQ(shown(dialog_->findChild<QLabel *>(QStringLiteral("content"))),
        QStringLiteral("2026/7 · 2026-01-05"));
    EXPECT_EQ(dialog_->button("back")->text(), QStringLiteral("Back"));
    EXPECT_EQ(dialog_->button("ignored")->text(), QStringLiteral("Ignore"));
    EXPECT_EQ(dialog_->button("completed")->text(), QStringLiteral("Completed"));
    dialog_->reject();

    // Facts without a title fall back to the plain word Deadline. A missing case number leaves its
    // side of the separator empty.
    CaseDeadlineDecisionDialog untitled(context(), DeadlineFacts::of(Json { { "due_date", "2026-01-05" } }));
    EXPECT_EQ(shown(untitled.findChild<QLabel *>(QStringLiteral("title"))), QStringLiteral("Deadline"));
    EXPECT_EQ(
        shown(untitled.findChild<QLabel *>(QStringLiteral("content"))), QStringLiteral(" · 2026-01-05"));
}

TEST_F(DeadlineDecisionTest, InArabicTheDialogReadsRightToLeft)
{
    // Set before the panel opens, so that the panel and its dialog are both built in Arabic.
    language_ = "ar";
    panelWithDecision("appeal");
    ASSERT_TRUE(dialog_);
    EXPECT_TRUE(laidOutRightToLeft(dialog_));
    EXPECT_EQ(dialog_->button("completed")->text(), QStringLiteral("تم التنفيذ"));
    // The buttons mirror the English row: Back first, at the right; Completed last, at the left.
    EXPECT_TRUE(firstColumnOnTheRight(dialog_->button("back"), dialog_->button("completed")));
    dialog_->reject();
}

TEST_F(DeadlineDecisionTest, BackSendsNothingAndDoesNotReload)
{
    int decisions = 0;
    CaseDeadlinePanel &panel = panelWithDecision("appeal", &decisions);
    ASSERT_TRUE(dialog_);
    QTest::mouseClick(dialog_->button("back"), Qt::LeftButton);
    // Nothing is expected to happen, so there is no event to wait for; the fixed wait gives a
    // wrong post or reload time to show up.
    processUntil([] { return false; }, 100ms);
    // Keeps the loop below from passing merely because the log is empty.
    EXPECT_TRUE(server_->requests().size() >= 1);
    for (const FakeRequest &request : server_->requests()) {
        EXPECT_NE(request.method, QByteArray("POST")) << request.path.toStdString();
    }
    // The one read is the panel's first load.
    EXPECT_EQ(listReads().size(), 1u);
    EXPECT_EQ(decisions, 0);
    EXPECT_FALSE(panel.controller().busy());
}

TEST_F(DeadlineDecisionTest, AChoicePostsToTheActionsPathAndReloads)
{
    // A task is resolved under a path segment of its own, while appeal and urgent share the plain
    // path. The button's name is the status that is sent.
    const struct {
        const char *kind;
        const char *button;
        const char *path;
        const char *body;
    } cases[] = {
        { "task", "completed", "/api/v1/case-deadlines/task/d%2F1/resolve", R"({"status":"completed"})" },
        { "appeal", "completed", "/api/v1/case-deadlines/d%2F1/resolve", R"({"status":"completed"})" },
        { "urgent", "ignored", "/api/v1/case-deadlines/d%2F1/resolve", R"({"status":"ignored"})" },
    };
    for (const auto &c : cases) {
        server_->route("POST", c.path, jsonReply(R"({"ok":true})"));
        int decisions = 0;
        const int before = int(listReads().size());
        // The last two rows post to the same path, so the third starts from 1 and not from 0.
        const size_t postsBefore = requestsTo(c.path, "POST").size();
        CaseDeadlinePanel &panel = panelWithDecision(c.kind, &decisions);
        ASSERT_TRUE(dialog_);
        QTest::mouseClick(dialog_->button(c.button), Qt::LeftButton);
        // One read for opening the panel and one after the decision: the first row waits for 2
        // reads in all, the second for 4.
        ASSERT_TRUE(settled(panel, before + 2)) << c.kind;
        const std::vector<FakeRequest> posts = requestsTo(c.path, "POST");
        ASSERT_EQ(posts.size(), postsBefore + 1) << c.kind;
        EXPECT_EQ(posts.back().body, QByteArray(c.body)) << c.kind;
        // The decision brings no key of its own: the road decides, and it adds none here.
        EXPECT_FALSE(posts.back().header("Idempotency-Key")) << c.kind;
        EXPECT_EQ(decisions, 1) << c.kind;
    }
}

TEST_F(DeadlineDecisionTest, ARefusedDecisionIsANoticeWithoutAReload)
{
    server_->route("POST", "/api/v1/case-deadlines/d%2F1/resolve", jsonReply(R"({"error":"refused"})", 500));
    int decisions = 0;
    CaseDeadlinePanel &panel = panelWithDecision("appeal", &decisions);
    ASSERT_TRUE(dialog_);
    QTest::mouseClick(dialog_->button("completed"), Qt::LeftButton);
    // The notice marks the end of the failed post. Only after it does the wait below show that no
    // reload follows.
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_, lines({ "The request could not be completed." }));
    processUntil([] { return false; }, 100ms);
    EXPECT_EQ(listReads().size(), 1u);
    EXPECT_EQ(decisions, 0);
    // The refused action keeps its row, so the user can decide it again.
    EXPECT_EQ(panel.rows().size(), 1u);
}

TEST_F(DeadlineDecisionTest, AClosedCallerEndsTheQuestionUnsent)
{
    panelWithDecision("appeal");
    ASSERT_TRUE(dialog_);
    // Closing the page deletes the dialog. A QPointer turns null at that moment, whereas dialog_
    // would be left pointing at freed memory.
    QPointer<CaseDeadlineDecisionDialog> watched = dialog_;
    closePage();
    ASSERT_TRUE(processUntil([&] { return !watched; }));
    EXPECT_TRUE(requestsTo("/api/v1/case-deadlines/d%2F1/resolve").empty());
}

TEST_F(DeadlineDecisionTest, TheManualDeadlinePostsAnOfficeDayAndLoadsPageOne)
{
    // The case id "c 1" has a space, so the path must carry it as %20.
    const QByteArray path = "/api/v1/case-deadlines/case/c%201";
    server_->route("POST", path, jsonReply(R"({"id":"new"})"));
    answerList(deadlinePage(Json::array({ deadline("d1", "appeal", "open", 3) }), true));
    CaseDeadlinePanelOptions options;
    options.caseId = QStringLiteral("c 1");
    options.allowManualDeadline = true;
    CaseDeadlinePanel &panel = openPanel(options);
    Pager *pager = panel.findChild<Pager *>(QStringLiteral("pager"));
    ASSERT_TRUE(pager);
    // The panel is moved to page 2 first. Otherwise the final check for page 1 could not tell a
    // return to the first page from a reload of the current one.
    QTest::mouseClick(pager->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(settled(panel, 2));
    ASSERT_EQ(panel.controller().page(), 2);

    QTest::mouseClick(button(&panel, "manual-deadline"), Qt::LeftButton);
    auto *form = shownWindow<EditDialog>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Set filing deadline"));
    auto *kind = qobject_cast<QComboBox *>(form->input(QStringLiteral("kind")));
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->currentText(), QStringLiteral("Appeal"));
    // Required: a save without a title or day stays open and sends nothing.
    form->controller().save();
    EXPECT_TRUE(form->controller().fieldError(1));
    EXPECT_TRUE(form->controller().fieldError(2));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(requestsTo(path, "POST").empty());
    ASSERT_TRUE(saveForm(form,
        { { QStringLiteral("kind"), QStringLiteral("cassation") },
            { QStringLiteral("title"), QStringLiteral("File by") },
            { QStringLiteral("due_date"), QStringLiteral("2026-02-01") } }));
    // The third read follows the save, after those of pages 1 and 2.
    ASSERT_TRUE(settled(panel, 3));
    const std::vector<FakeRequest> posts = requestsTo(path, "POST");
    ASSERT_EQ(posts.size(), 1u);
    // The day is sent as the plain date that was typed, with no time or offset. The body is
    // compared byte by byte, so the order of the keys counts as well.
    EXPECT_EQ(
        posts.front().body, QByteArray(R"({"kind":"cassation","title":"File by","due_date":"2026-02-01"})"));
    // Creating a deadline carries a key, unlike resolving one in the tests above.
    EXPECT_TRUE(posts.front().header("Idempotency-Key"));
    EXPECT_EQ(queryValue(listReads().back(), "page"), QStringLiteral("1"));
}

TEST_F(DeadlineDecisionTest, AssigningHandsTheActionToALawyerAndReloads)
{
    server_->route("GET", "/api/v1/cases/c%201/reassignment-lawyers",
        jsonReply(R"({"items":[{"id":"u1","name":"Salim"},{"id":"u2","name":"Aisha"}],"total":2})"));
    server_->route("POST", "/api/v1/cases/c%201/reassign", jsonReply(R"({"ok":true})"));
    // A task is named by task_id and another kind by deadline_id. An action that already has a
    // lawyer opens the form as a reassignment with that lawyer, u2, chosen.
    const struct {
        Json record;
        const char *button;
        const char *title;
        const char *preselected;
        Json body;
    } cases[] = {
        { deadline("t1", "task", "open", 3, { { "case_id", "c 1" }, { "title", "Call the client" } }),
            "Assign lawyer", "Assign action to a lawyer", "",
            Json { { "lawyer_id", "u1" }, { "task_id", "t1" } } },
        { deadline("d1", "cassation", "open", 3, { { "case_id", "c 1" }, { "assignee_id", "u2" } }),
            "Reassign", "Reassign action", "u2", Json { { "lawyer_id", "u1" }, { "deadline_id", "d1" } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // The button needs both this permission in the answer and the assignment view in the
        // options.
        answerList(deadlinePage(Json::array({ c.record }), false, { { "action_assignment", true } }));
        CaseDeadlinePanelOptions options;
        options.assignmentView = true;
        options.category = QStringLiteral("zeziv");
        const int before = int(listReads().size());
        CaseDeadlinePanel &panel = openPanel(options, before + 1);
        QPushButton *assign = button(&panel, "assign");
        ASSERT_TRUE(assign);
        EXPECT_EQ(assign->text(), QString::fromUtf8(c.button));
        QTest::mouseClick(assign, Qt::LeftButton);
        auto *form = shownWindow<EditDialog>();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(form->controller().text(0), QString::fromUtf8(c.preselected));
        // In the second row this replaces the preselected u2, so the body shows the choice made
        // and not the preset.
        form->controller().choose(0, QStringLiteral("u1"));
        // Both rows post to the same path, so the second already finds one post in the log.
        const size_t posts = requestsTo("/api/v1/cases/c%201/reassign", "POST").size();
        ASSERT_TRUE(saveForm(form, {}));
        ASSERT_TRUE(settled(panel, before + 2));
        const std::vector<FakeRequest> sent = requestsTo("/api/v1/cases/c%201/reassign", "POST");
        ASSERT_EQ(sent.size(), posts + 1);
        EXPECT_EQ(json::parse(sent.back().body), c.body);
    }
}

} // namespace
} // namespace rarade::test
