// A request's lifecycle actions and activation: the fixed keys, the proof each action needs, the
// password form after "reauth_required", the verified backup before a finance link, and refusals
// told as notices.
#include "app/branches/branch_linking_records.h"
#include "tests/branches/branch_linking_test_support.h"
#include "tests/office/shown_form.h"

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Runs a link request's lifecycle flows through the page's controller against a fake server and
// checks what each one posts, under which key, and what the user is told. A record goes into
// transition() or activateLink(), the scripted governance steps stand in for the proof dialogs,
// and the posts are read back by path. Three shared records carry the results: notices_ for
// messages, script_->asked for the proofs requested, and accessReads() as the sign that the page
// reloaded. These grow during a test, so counts are taken before a flow and compared after it.
constexpr const char *linkRequests = "/api/v1/branches/link-requests";

class BranchLifecycleActionsTest : public test::BranchLinkingTest {
protected:
    void SetUp() override
    {
        // Each action answers an empty success by default, so a test that expects no post has to
        // prove it by counting requests. A test that needs another answer routes the same path
        // again, and the later route is the one used.
        BranchLinkingTest::SetUp();
        for (const char *action :
            { "submit", "cancel", "reject", "rollback", "activate", "resume", "recovery" }) {
            const QByteArray path = QByteArray(linkRequests) + "/7/" + action;
            server_->route("POST", path, jsonReply("{}"));
        }
        server_->route("POST", "/api/v1/branches/unlink-requests/7/cancel", jsonReply("{}"));
        server_->route("POST", "/api/v1/auth/reauth", jsonReply("{}"));
        // The page is opened after the routes are in place, and its first load is already over
        // when a test body begins.
        show();
    }
    static QByteArray path(const char *action) { return QByteArray(linkRequests) + "/7/" + action; }
    // Fields in extra are laid over a base record with id 7, which is why the paths contain "/7/"
    // and the keys read "branch-7-...".
    static Json request(const Json &extra = Json::object())
    {
        return test::merged(Json { { "id", 7 }, { "lifecycle_state", "PARTIALLY_APPROVED" } }, extra);
    }
    size_t posts() const
    {
        size_t n = 0;
        for (const test::FakeRequest &sent : server_->requests()) {
            // The && binds tighter than the ?:, so one is added for a POST that is not the
            // password check. Leaving that check out keeps the count to the lifecycle posts
            // themselves.
            n += sent.method == "POST" && !sent.path.endsWith("/auth/reauth") ? 1 : 0;
        }
        return n;
    }
};

TEST_F(BranchLifecycleActionsTest, TransitionsNeedTheirProofAndSendTheFixedKey)
{
    // transition() does not carry out "activate": it neither posts nor tells anything. Activation
    // goes through activateLink(), which has its own backup and password steps.
    runFlow(controller().transition(request(), QStringLiteral("activate")));
    EXPECT_EQ(posts(), 0u);
    EXPECT_TRUE(notices_.isEmpty());

    // Without a rejection_proof in the record the flow stops before the proof step: one notice, no
    // post, and nothing added to asked.
    runFlow(controller().transition(request(), QStringLiteral("reject")));
    EXPECT_EQ(posts(), 0u);
    EXPECT_EQ(notices_,
        QStringList { QStringLiteral("All required owner approvals and verification must be complete.") });
    EXPECT_TRUE(script_->asked.empty());

    // Opening the page has already read the access answer, so the reload is proved by growth from
    // this count, not by an absolute number.
    const size_t reads = accessReads();
    runFlow(controller().transition(
        request(Json { { "rejection_proof", test::proofOf("branch_reject", "r7", "h7") } }),
        QStringLiteral("reject")));
    // The three parts of the record's proof reach the proof step unchanged, and the id it returns,
    // p1, becomes the whole body of the post.
    ASSERT_EQ(script_->asked.size(), 1u);
    EXPECT_EQ(script_->asked[0].purpose, QStringLiteral("branch_reject"));
    EXPECT_EQ(script_->asked[0].requestId, QStringLiteral("r7"));
    EXPECT_EQ(script_->asked[0].scopeHash, QStringLiteral("h7"));
    EXPECT_EQ(json::compact(bodyOf(path("reject"))), QByteArray(R"({"mfa_proof_id":"p1"})"));
    EXPECT_EQ(keyOf(path("reject")), QByteArray("branch-7-reject"));
    EXPECT_GT(accessReads(), reads);

    // The same on a separation request, under the separation path.
    runFlow(controller().transition(request(Json { { "cancel_proof", test::proofOf("unlink_cancel") } }),
        QStringLiteral("cancel"), true));
    // The third argument, true, changes only the path. The key is still made of the id and the
    // action, so it has the same form as a link request's key.
    EXPECT_EQ(keyOf("/api/v1/branches/unlink-requests/7/cancel"), QByteArray("branch-7-cancel"));
    EXPECT_TRUE(requestsTo(path("cancel")).empty());

    // A cancelled proof sends nothing and says nothing.
    notices_.clear();
    // An empty answer stands for a user who closed the proof step. It must be told apart from a
    // missing proof, which does give a notice.
    script_->answers = { std::nullopt };
    runFlow(controller().transition(
        request(Json { { "rollback_proof", test::proofOf("rollback") } }), QStringLiteral("rollback")));
    EXPECT_TRUE(requestsTo(path("rollback")).empty());
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(BranchLifecycleActionsTest, ARefusedTransitionIsANoticeAndTheListsStay)
{
    server_->route("POST", path("cancel"), jsonReply(R"({"error":{"code":"conflict"}})", 409));
    const size_t reads = accessReads();
    runFlow(controller().transition(
        request(Json { { "cancel_proof", test::proofOf("c") } }), QStringLiteral("cancel")));
    EXPECT_EQ(notices_,
        QStringList { QStringLiteral("The record has changed or this action is already recorded. Refresh and "
                                     "review before retrying.") });
    // The count is unchanged because a refused transition does not reload, unlike a refused
    // activation further down.
    EXPECT_EQ(accessReads(), reads);
}

TEST_F(BranchLifecycleActionsTest, SubmittingIsASensitiveFormUnderTheSubmitKey)
{
    // The flow is only started here, since it cannot end until the form it opens is saved.
    startFlow(controller().transition(request(), QStringLiteral("submit")));
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->controller().options().sensitive);
    // Submitting asks for no input: the form is a confirmation, and the body sent is an empty
    // object.
    EXPECT_TRUE(form->controller().fields().empty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Send for independent owner approvals"));
    // Counted while the form is open, so that growth can only follow the save below.
    const size_t reads = accessReads();
    test::saveForm(*form);
    ASSERT_TRUE(processUntil([&] { return accessReads() > reads; }));
    EXPECT_EQ(json::compact(bodyOf(path("submit"))), QByteArray("{}"));
    EXPECT_EQ(keyOf(path("submit")), QByteArray("branch-7-submit"));
}

TEST_F(BranchLifecycleActionsTest, IdsThePathCannotHoldSendNothing)
{
    // SetUp() routes id 7 only. The slash must arrive as %2F, because a bare one would split the
    // id into two path segments.
    server_->route("POST", QByteArray(linkRequests) + "/a%2Fb/cancel", jsonReply("{}"));
    runFlow(controller().transition(
        Json { { "id", "a/b" }, { "cancel_proof", test::proofOf("c") } }, QStringLiteral("cancel")));
    EXPECT_EQ(requestsTo(QByteArray(linkRequests) + "/a%2Fb/cancel").size(), 1u);
    // An empty id leaves an empty segment, and "." and ".." are dot segments that URL handling may
    // remove, so the post could land on another path. Escaping does not help with these, and the
    // flow refuses them before sending.
    for (const char *id : { "", ".", ".." }) {
        SCOPED_TRACE(id);
        notices_.clear();
        const size_t before = posts();
        // Both records carry the proof their flow needs, so the missing-proof notice cannot be
        // what stops them. Each of the two flows adds one invalid-response notice, hence the list
        // of two.
        runFlow(controller().transition(
            Json { { "id", id }, { "cancel_proof", test::proofOf("c") } }, QStringLiteral("cancel")));
        runFlow(controller().activateLink(Json { { "id", id }, { "activation_proof", test::proofOf("a") } }));
        EXPECT_EQ(posts(), before);
        EXPECT_EQ(notices_,
            QStringList(2,
                QStringLiteral(
                    "The office server returned an invalid response. Refresh or contact support.")));
    }
}

TEST_F(BranchLifecycleActionsTest, ALinkWithoutFinanceActivatesWithoutAProof)
{
    // The record has an activation proof, yet without "finance" among its scopes the proof only
    // shows that activation is open: it is not asked for and the body stays empty.
    const Json approved = request(Json { { "activation_proof", test::proofOf("activate") },
        { "requested_scopes", Json::array({ "administrative", "cases" }) } });
    runFlow(controller().activateLink(approved));
    EXPECT_EQ(json::compact(bodyOf(path("activate"))), QByteArray("{}"));
    EXPECT_EQ(keyOf(path("activate")), QByteArray("branch-7-activate"));
    EXPECT_TRUE(script_->asked.empty());
    // Resuming is the same operation: the same key.
    runFlow(controller().activateLink(approved, true));
    EXPECT_EQ(keyOf(path("resume")), QByteArray("branch-7-activate"));
    // Without an activation proof nothing is offered yet.
    runFlow(controller().activateLink(request()));
    // The list holds exactly one notice, which also shows that the two activations before it told
    // nothing.
    EXPECT_EQ(notices_,
        QStringList { QStringLiteral("All required owner approvals and verification must be complete.") });
}

TEST_F(BranchLifecycleActionsTest, AskedForTheAccountPasswordActivationRepeatsItsPostUnderTheSameKey)
{
    // The handler captures the pointer by value, so its copies share one count. fetch_add returns
    // the value before adding: the first post sees 0 and is refused, the second sees 1 and
    // succeeds.
    auto calls = std::make_shared<std::atomic<int>>(0);
    server_->route("POST", path("activate"), [calls](const test::FakeRequest &) {
        return calls->fetch_add(1) == 0 ? jsonReply(R"({"error":{"code":"reauth_required"}})", 403)
                                        : jsonReply("{}");
    });
    startFlow(controller().activateLink(request(Json { { "activation_proof", test::proofOf("activate") } })));
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Activate approved link"));
    ASSERT_EQ(form->controller().fields().size(), 1u);
    EXPECT_TRUE(form->controller().fields()[0].obscured);
    // The blanks around the password are deliberate: it must reach the server untrimmed, as the
    // body checked below shows.
    form->controller().setText(0, QStringLiteral(" secret "));
    const size_t reads = accessReads();
    test::saveForm(*form);
    ASSERT_TRUE(processUntil([&] { return accessReads() > reads; }));
    EXPECT_EQ(json::compact(bodyOf("/api/v1/auth/reauth")), QByteArray(R"({"password":" secret "})"));
    // Index 0 is the refused post and index 1 its repeat. The repeat keeps key and body, so the
    // server can recognise both as one operation.
    ASSERT_EQ(requestsTo(path("activate")).size(), 2u);
    EXPECT_EQ(keyOf(path("activate"), 1), QByteArray("branch-7-activate"));
    EXPECT_EQ(json::compact(bodyOf(path("activate"), 1)), QByteArray("{}"));
}

TEST_F(BranchLifecycleActionsTest, AFinanceLinkActivatesAfterAVerifiedBackup)
{
    // The two proofs have different request ids, v7 for the recovery and a7 for the activation, so
    // the checks below can tell which was asked first.
    const Json finance = request(Json { { "activation_proof", test::proofOf("activate", "a7", "ha") },
        { "recovery_proof", test::proofOf("recovery", "v7", "hv") },
        { "requested_scopes", Json::array({ "administrative", "finance" }) } });
    // A null notice means that the row expects none.
    struct Case {
        const char *name;
        Json answer;
        int status;
        bool activates;
        const char *notice;
    };
    const char *invalid = "The office server returned an invalid response. Refresh or contact support.";
    // Only the first row may activate. In "not verified" the flag is the string "true", which does
    // not count as the boolean, and in "no attestation" there is no id for the activation to send.
    const Case cases[] = {
        { "verified", Json { { "verified", true }, { "backup_attestation_id", "b1" } }, 200, true, nullptr },
        { "no attestation", Json { { "verified", true } }, 200, false, invalid },
        { "not verified", Json { { "verified", "true" }, { "backup_attestation_id", "b1" } }, 200, false,
            invalid },
        { "refused", Json { { "error", Json { { "code", "conflict" } } } }, 409, false,
            "The record has changed or this action is already recorded. Refresh and review before "
            "retrying." },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // The number of earlier requests is also the index of this row's own. In the second row
        // both counts are 1, so its recovery is read at index 1, and an unchanged activation count
        // proves that nothing followed.
        const size_t recoveries = requestsTo(path("recovery")).size();
        const size_t activations = requestsTo(path("activate")).size();
        // Cleared for each row so that front() and [1] are this row's proofs and not those of an
        // earlier one.
        script_->asked.clear();
        notices_.clear();
        server_->route("POST", path("recovery"), jsonReply(row.answer, row.status));
        runFlow(controller().activateLink(finance));
        EXPECT_EQ(
            json::compact(bodyOf(path("recovery"), recoveries)), QByteArray(R"({"mfa_proof_id":"p1"})"));
        // Recovery and activation are separate operations and have separate keys, although one
        // flow sends both.
        EXPECT_EQ(keyOf(path("recovery"), recoveries), QByteArray("branch-7-recovery"));
        EXPECT_EQ(script_->asked.front().requestId, QStringLiteral("v7"));
        EXPECT_EQ(requestsTo(path("activate")).size() - activations, row.activates ? 1u : 0u);
        // value(0) gives an empty string for an empty list, so the row without a notice needs no
        // branch of its own.
        EXPECT_EQ(notices_.value(0), row.notice ? QString::fromUtf8(row.notice) : QString());
        if (row.activates) {
            ASSERT_EQ(script_->asked.size(), 2u);
            EXPECT_EQ(script_->asked[1].requestId, QStringLiteral("a7"));
            // The activation joins two results: p2 from the second proof asked, and b1 from the
            // recovery's answer. That is why the recovery has to come first.
            EXPECT_EQ(json::compact(bodyOf(path("activate"), activations)),
                QByteArray(R"({"mfa_proof_id":"p2","backup_attestation_id":"b1"})"));
            EXPECT_EQ(keyOf(path("activate"), activations), QByteArray("branch-7-activate"));
        }
    }

    // A refused activation is told, and the page reloads.
    server_->route("POST", path("recovery"), jsonReply(R"({"verified":true,"backup_attestation_id":"b1"})"));
    server_->route("POST", path("activate"), jsonReply(R"({"error":{"code":"conflict"}})", 409));
    notices_.clear();
    const size_t reads = accessReads();
    runFlow(controller().activateLink(finance));
    EXPECT_EQ(notices_.size(), 1);
    EXPECT_GT(accessReads(), reads);

    // Without a recovery proof: a verified backup is asked for, nothing is sent.
    notices_.clear();
    const size_t before = posts();
    Json noRecovery = finance;
    // The scopes still include finance and the activation proof is still there, so the missing
    // recovery proof alone stops the flow.
    noRecovery.erase("recovery_proof");
    runFlow(controller().activateLink(noRecovery));
    EXPECT_EQ(notices_,
        QStringList {
            QStringLiteral("A verified backup and owner approvals are required before activation.") });
    EXPECT_EQ(posts(), before);
}

TEST_F(BranchLifecycleActionsTest, TheRowsActivateButtonActivatesItsRequest)
{
    // The button is enabled by can_activate, and with no finance scope a single press leads
    // straight to the activation post.
    list(linkRequests,
        Json::array(
            { request(Json { { "can_activate", true }, { "activation_proof", test::proofOf("a") } }) }));
    runFlow(controller().load());
    settle();
    test::press(page_->findChild<QWidget *>(QStringLiteral("linkRequest-7")), "activateLink");
    // The post is sent by a flow that goes on after the press returns, so the test has to wait for
    // it.
    ASSERT_TRUE(processUntil([&] { return !requestsTo(path("activate")).empty(); }));
    EXPECT_EQ(keyOf(path("activate")), QByteArray("branch-7-activate"));
}

} // namespace
} // namespace rarade
