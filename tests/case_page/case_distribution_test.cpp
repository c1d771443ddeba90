// Reassigning case work: who may, the listing of eligible lawyers and its limits, the dialog's title
// and preselection, what is sent, and the account check before sending.
#include "app/case_page/case_distribution.h"

#include "app/net/api/api_client.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/page/page_controller.h"
#include "tests/case_page/case_work_driving.h"
#include "tests/modules/act_form_driving.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QUrlQuery>

#include <memory>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;
using test::runToEnd;
using test::shownWindow;

// Builds one page of the listing, with ids from `from` to `from + count - 1`. The total is passed
// separately and need not match the items, which lets a test describe a server that contradicts
// itself: lawyers(0, 100, 250) holds 100 lawyers and claims 250.
Json lawyers(int from, int count, int total)
{
    Json items = Json::array();
    for (int i = from; i < from + count; ++i) {
        items.push_back(Json { { "id", i }, { "name", "Lawyer " + std::to_string(i) } });
    }
    return Json { { "items", items }, { "total", total } };
}

// A request without a page parameter gives 0, which no expected page number matches, since pages
// count from 1.
int pageOf(const test::FakeRequest &request)
{
    return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("page")).toInt();
}

// Drives the reassignment flow from its start to its answer. The result of start stays empty while
// the flow runs, then holds true when work was reassigned and false otherwise. It is shared, so a
// test can still read it after the page has closed.
class CaseDistributionTest : public test::CaseWorkTest {
protected:
    // The arguments are captured by copy because the flow goes on after this call has returned.
    std::shared_ptr<std::optional<bool>> start(QString caseId, std::optional<QString> taskId = std::nullopt,
        case_distribution::ReassignOptions options = {})
    {
        return CaseWorkTest::start([caseId, taskId, options](PageController &owner) {
            return case_distribution::reassignCaseWork(owner, caseId, taskId, options);
        });
    }
    // Waits for whichever comes first, the dialog or the end of the flow. Null means the flow
    // ended without a dialog, and its result can then be read.
    static EditDialog *dialogOrEnd(const std::shared_ptr<std::optional<bool>> &result)
    {
        return formOrEnd(result);
    }
    // The answer is worked out anew for each request from the page it asks for, so one route can
    // serve a whole listing.
    void routeLawyers(const QByteArray &path, std::function<Json(int page)> answer)
    {
        server_->route("GET", path,
            [answer](const test::FakeRequest &request) { return jsonReply(answer(pageOf(request))); });
    }
};

TEST(CaseDistributionChoices, LaterDuplicatesRenameInPlaceAndNumbersBecomeText)
{
    url::QueryItems choices;
    // The number 3 and the text "3" are the same lawyer, so the last record changes "Old" to "New"
    // and keeps the first place, ahead of "a". The name 7 becomes text and the record without an
    // id adds nothing, which leaves two choices out of four records.
    for (const Json &record :
        { Json { { "id", 3 }, { "name", "Old" } }, Json { { "id", "a" }, { "name", 7 } },
            Json { { "name", "no id" } }, Json { { "id", "3" }, { "name", "New" } } }) {
        case_distribution::addLawyer(choices, record);
    }
    const url::QueryItems expected { { QStringLiteral("3"), QStringLiteral("New") },
        { QStringLiteral("a"), QStringLiteral("7") } };
    EXPECT_EQ(choices, expected);
}

TEST_F(CaseDistributionTest, OnlyTheOwnerOrADelegatedLawyerOrSecretaryMayReassign)
{
    struct Case {
        const char *role;
        std::optional<FakeReply> access; // none: no route, the request is not expected
        bool expected;
        int requests;
    };
    // Only a boolean true counts as delegated: the text "true" is refused, and so is any failed
    // request, whether 500 or 403. HR and finance staff are refused without a request, although
    // the server would have said yes, and the owner is allowed without one.
    const std::vector<Case> cases {
        { "OFFICE_OWNER", jsonReply(R"({"delegated":true})"), true, 0 },
        { "LAWYER", jsonReply(R"({"delegated":true})"), true, 1 },
        { "SECRETARY", jsonReply(R"({"delegated":true})"), true, 1 },
        { "SECRETARY", jsonReply(R"({"delegated":false})"), false, 1 },
        { "LAWYER", jsonReply(R"({"delegated":"true"})"), false, 1 },
        { "SECRETARY", jsonReply(R"({"detail":"down"})", 500), false, 1 },
        { "LAWYER", jsonReply(R"({"detail":"no"})", 403), false, 1 },
        { "HR", jsonReply(R"({"delegated":true})"), false, 0 },
        { "FINANCE", jsonReply(R"({"delegated":true})"), false, 0 },
    };
    const QByteArray path = "/api/v1/office/distribution/access";
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.role) + " " + c.access->body.toStdString());
        signIn(officeUser(Json::array(), c.role));
        server_->route("GET", path, *c.access);
        // The log grows from row to row, so each row is judged by the difference.
        const int before = int(requestsTo(path).size());
        EXPECT_EQ(runToEnd(case_distribution::canReassignCaseWork(*session_)), c.expected);
        EXPECT_EQ(int(requestsTo(path).size()) - before, c.requests);
    }
}

TEST_F(CaseDistributionTest, TheListingReadsPagesOfAHundredUntilItsTotalAndNoFurther)
{
    struct Case {
        const char *name;
        std::function<Json(int page)> answer;
        int requests;
        // The choices of the dialog; none: no dialog.
        std::optional<int> choices;
        QString notice = {};
    };
    const QString noLawyer = QStringLiteral("No eligible lawyer found.");
    const QString invalid
        = QStringLiteral("The office server returned an invalid response. Refresh or contact support.");
    // Reading stops when the distinct lawyers reach the total. In the first row 100 + 100 + 50
    // makes 250 after three pages. The server that repeats its page never gets past 100 different
    // ids, however much it sends, so reading goes on to the limit of 100 pages and ends in an
    // error, not a partial list. Exactly 100 pages of 100, a total of 10000, is still accepted. An
    // empty page ends the reading early and keeps what came before, with no notice unless nothing
    // was read.
    const std::vector<Case> cases {
        { "250 of 250 in three pages",
            [](int page) { return lawyers((page - 1) * 100, page < 3 ? 100 : 50, 250); }, 3, 250 },
        { "an empty first page", [](int) { return lawyers(0, 0, 5); }, 1, std::nullopt, noLawyer },
        { "an empty page before the total", [](int page) { return lawyers(0, page == 1 ? 100 : 0, 250); }, 2,
            100 },
        { "no numeric total ends with what was read",
            [](int) {
                // The total is the text "250", not a number, so the reading cannot go by it and
                // ends after one page with its four lawyers.
                return Json { { "items", lawyers(0, 4, 0).at("items") }, { "total", "250" } };
            },
            1, 4 },
        { "a server repeating its page stops at the limit", [](int) { return lawyers(0, 100, 250); }, 100,
            std::nullopt, invalid },
        { "a total reached exactly at the limit",
            [](int page) { return lawyers((page - 1) * 100, 100, 10000); }, 100, 10000 },
    };
    const QByteArray path = "/api/v1/cases/c1/reassignment-lawyers";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        notices_.clear();
        routeLawyers(path, c.answer);
        const size_t before = requestsTo(path).size();
        auto result = start(QStringLiteral("c1"));
        EditDialog *dialog = dialogOrEnd(result);
        const auto sent = requestsTo(path);
        ASSERT_EQ(int(sent.size() - before), c.requests);
        for (size_t i = before; i < sent.size(); ++i) {
            const QUrlQuery query(QString::fromLatin1(sent[i].query));
            // Each row's requests must ask for pages 1, 2, 3 and so on, with none skipped or asked
            // twice.
            EXPECT_EQ(query.queryItemValue(QStringLiteral("page")), QString::number(i - before + 1));
            EXPECT_EQ(query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("100"));
        }
        // A dialog must appear exactly in the rows that expect choices; in the others the flow has
        // already ended by now.
        ASSERT_EQ(dialog != nullptr, c.choices.has_value());
        if (dialog) {
            auto *menu = qobject_cast<QComboBox *>(dialog->input(QStringLiteral("lawyer_id")));
            ASSERT_TRUE(menu);
            // The menu holds the lawyers and no blank entry besides, even though nobody is
            // preselected.
            EXPECT_EQ(menu->count(), *c.choices);
            // A flow with an open dialog waits for its answer, so it is rejected to bring the
            // result, which is false here as in the rows without a dialog.
            dialog->reject();
            ASSERT_TRUE(ended(result));
        }
        EXPECT_EQ(*result, false);
        EXPECT_EQ(notices_, c.notice.isEmpty() ? QStringList() : QStringList { c.notice });
        EXPECT_TRUE(requestsTo("/api/v1/cases/c1/reassign").empty());
        closePage();
    }
}

TEST_F(CaseDistributionTest, AFailedListingIsANoticeAndSendsNothing)
{
    server_->route("GET", "/api/v1/cases/c1/reassignment-lawyers", jsonReply(R"({"detail":"x"})", 404));
    auto result = start(QStringLiteral("c1"));
    EXPECT_EQ(dialogOrEnd(result), nullptr);
    EXPECT_EQ(*result, false);
    ASSERT_EQ(notices_.size(), 1);
    // The wording is left open. What matters is that the user is told something, and not that
    // there are no lawyers, which a failed request cannot show.
    EXPECT_FALSE(notices_.front().isEmpty());
    EXPECT_NE(notices_.front(), QStringLiteral("No eligible lawyer found."));
}

TEST_F(CaseDistributionTest, TheTargetChoosesTheTitleThePreselectionAndTheBody)
{
    using Options = case_distribution::ReassignOptions;
    struct Case {
        const char *caseId;
        const char *encoded;
        std::optional<QString> taskId;
        Options options;
        const char *title;
        QString preselected;
        Json body;
    };
    // An action title takes precedence over the wording for a case or a task, and a current lawyer
    // turns "Assign" into "Reassign". That lawyer is preselected only if listed: "1" is, among
    // lawyers 1 and 2, while "77" is not and leaves the field empty under the same title. The id
    // "a/b c" must be encoded, because its slash would otherwise split the path in two.
    const std::vector<Case> cases {
        { "c1", "c1", std::nullopt, {}, "Reassign case", {}, Json { { "lawyer_id", "2" } } },
        { "a/b c", "a%2Fb%20c", QStringLiteral("t1"), {}, "Reassign task", {},
            Json { { "lawyer_id", "2" }, { "task_id", "t1" } } },
        { "c1", "c1", std::nullopt,
            Options { .actionTitle = QStringLiteral("File the appeal"), .deadlineId = QStringLiteral("d9") },
            "Assign action to a lawyer", {}, Json { { "lawyer_id", "2" }, { "deadline_id", "d9" } } },
        { "c1", "c1", std::nullopt,
            Options { .actionTitle = QStringLiteral("File the appeal"),
                .currentLawyerId = QStringLiteral("1"),
                .deadlineId = QStringLiteral("d9") },
            "Reassign action", QStringLiteral("1"), Json { { "lawyer_id", "2" }, { "deadline_id", "d9" } } },
        { "c1", "c1", QStringLiteral("t4"),
            Options {
                .actionTitle = QStringLiteral("Call the client"), .currentLawyerId = QStringLiteral("77") },
            "Reassign action", {}, Json { { "lawyer_id", "2" }, { "task_id", "t4" } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const QByteArray base = QByteArray("/api/v1/cases/") + c.encoded;
        routeLawyers(base + "/reassignment-lawyers", [](int) { return lawyers(1, 2, 2); });
        server_->route("POST", base + "/reassign", jsonReply(R"({"ok":true})"));
        auto result = start(QString::fromUtf8(c.caseId), c.taskId, c.options);
        EditDialog *dialog = dialogOrEnd(result);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.title));
        EditDialogController &form = dialog->controller();
        // With a single field, index 0 below is sure to be the lawyer.
        ASSERT_EQ(form.fields().size(), 1u);
        EXPECT_TRUE(form.fields().front().required);
        EXPECT_EQ(form.text(0), c.preselected);
        auto *shownTitle = dialog->findChild<QLabel *>(QStringLiteral("actionTitle"));
        // Comparing optionals covers both directions: the label must carry the action's title when
        // there is one and be absent when there is none.
        EXPECT_EQ(shownTitle ? std::optional(shownTitle->text()) : std::nullopt, c.options.actionTitle);
        form.choose(0, QStringLiteral("2"));
        // Several rows post to the same address for c1, so the new request is told from the
        // earlier ones by count.
        const size_t before = requestsTo(base + "/reassign").size();
        EXPECT_TRUE(test::saveForm(dialog, {}));
        ASSERT_TRUE(ended(result));
        EXPECT_EQ(*result, true);
        const auto posts = requestsTo(base + "/reassign", "POST");
        ASSERT_EQ(posts.size(), before + 1);
        EXPECT_EQ(json::parse(posts.back().body), c.body);
        // The key's presence is checked and not its value.
        EXPECT_TRUE(posts.back().header("Idempotency-Key"));
        closePage();
    }
}

TEST_F(CaseDistributionTest, AnAccountChangedWhileTheDialogIsOpenIsRefusedAndSendsNothing)
{
    routeLawyers("/api/v1/cases/c1/reassignment-lawyers", [](int) { return lawyers(1, 2, 2); });
    server_->route("POST", "/api/v1/cases/c1/reassign", jsonReply(R"({"ok":true})"));
    auto result = start(QStringLiteral("c1"));
    EditDialog *dialog = dialogOrEnd(result);
    ASSERT_TRUE(dialog);
    // A lawyer is chosen first, so that the refusal cannot come from the empty required field.
    dialog->controller().choose(0, QStringLiteral("1"));
    // A new generation keeps server, office and token: only the operation's own check sees it.
    session_->api().bumpGeneration();
    // The refusal shows in the dialog, which stays open, so the flow has no result until the
    // dialog is rejected below.
    EXPECT_FALSE(test::saveForm(dialog, {}));
    EXPECT_EQ(dialog->controller().error(), QStringLiteral("You do not have permission for this action."));
    EXPECT_TRUE(requestsTo("/api/v1/cases/c1/reassign").empty());
    dialog->reject();
    ASSERT_TRUE(ended(result));
    EXPECT_EQ(*result, false);
}

TEST_F(CaseDistributionTest, AnAccountChangedDuringTheListingEndsWithoutDialogOrNotice)
{
    FakeReply held = jsonReply(lawyers(1, 2, 2));
    // The answer is held back so that the account can change while the listing is still under way.
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/cases/c1/reassignment-lawyers", held);
    auto result = start(QStringLiteral("c1"));
    // Without this wait the token could change before the listing was even requested, and the test
    // would miss the moment it is about.
    ASSERT_TRUE(processUntil([&] { return !requestsTo("/api/v1/cases/c1/reassignment-lawyers").empty(); }));
    session_->api().setToken(QStringLiteral("tok-other"));
    server_->releaseAll();
    EXPECT_EQ(dialogOrEnd(result), nullptr);
    EXPECT_EQ(*result, false);
    // Unlike a failed listing, this end is silent: the result is false and no message is shown.
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(CaseDistributionTest, APageClosedDuringTheListingGetsNoDialogAndNoNotice)
{
    FakeReply held = jsonReply(lawyers(1, 2, 2));
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/cases/c1/reassignment-lawyers", held);
    auto result = start(QStringLiteral("c1"));
    ASSERT_TRUE(processUntil([&] { return !requestsTo("/api/v1/cases/c1/reassignment-lawyers").empty(); }));
    // Closing the page while the answer is held means the reply finds nobody waiting when it is
    // released.
    closePage();
    server_->releaseAll();
    // Neither a dialog nor a result is expected, so dialogOrEnd would have nothing to wait for.
    // This wait ends early if a dialog does appear and otherwise gives it 100 milliseconds.
    processUntil([] { return test::visibleEditDialog() != nullptr; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(test::visibleEditDialog());
    EXPECT_TRUE(notices_.isEmpty());
    // An empty result, as opposed to false, shows that the flow was dropped along with the page
    // and did not run on to an answer.
    EXPECT_FALSE(result->has_value()) << "the flow ended with its page";
}

} // namespace
} // namespace rarade
