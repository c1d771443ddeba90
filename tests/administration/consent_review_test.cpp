/*
 * Runs the whole review of a governance consent against a fake server: the consent is read and
 * checked, shown for acceptance, and then approved either with a proof and a phone code or with a
 * password. Operational consent 9 and legal consent c-4 are the two starting points, and the
 * fixture's helpers route the answers and carry a review as far as a test needs. Routes must be
 * set before the step that asks for them. The outcome is read from the review's result, the
 * notices shown and the requests the server recorded.
 */
#include "tests/administration/governance_test_support.h"
#include "tests/support/check_box_click.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;

// The text mixes Arabic, Latin and a long dash, so its digest holds only if the same UTF-8 bytes
// are hashed on both sides.
const QString agreementText = QString::fromUtf8("اتفاقية ربط الفرعين — Branch link terms");
// A scope hash in the accepted form, 64 lower-case hex digits. The blocked cases below depart from
// it by one digit or by letter case.
const std::string scopeHash = std::string(64, 'a');

// The smallest consent that passes the check. It has no agreement, so its dialog has no boxes to
// tick, and no password_approval, so it is approved with a proof and a phone code. The id is a
// number here, although the review sends it back as the string "9".
Json operationalConsent()
{
    return Json { { "id", 9 }, { "purpose", "device_transfer" }, { "approval_scope_hash", scopeHash } };
}

// A consent with an agreement, whose copy_hash is the real digest of its text and so verifies. The
// text_hash is just a marker: nothing here derives it from a text, and it is expected to come back
// unchanged in the approval.
Json legalConsent()
{
    return Json { { "id", "c-4" }, { "purpose", "branch_link" }, { "approval_scope_hash", scopeHash },
        { "scopes", Json::array({ "cases.read", "cases.add" }) },
        { "approval_permission_code", "BRANCH_LINK_APPROVE" }, { "agreement", { { "text_hash", "t-hash" } } },
        { "operation_agreement",
            { { "title", "Branch link" }, { "status", "ACTIVE" }, { "template_version", "3" },
                { "template_version_id", "tv-12" },
                { "copy_hash", json::toStd(test::digestOf(agreementText.toUtf8())) },
                { "text", json::toStd(agreementText) } } } };
}

class ConsentReviewTest : public test::GovernanceTest {
protected:
    // Answers the proof and the challenge for both consents, but not the approval itself, which
    // each test that gets that far has to route. The ids p1 and c1 are what later requests must
    // send back.
    void routeApproval(const char *challenge = R"({"delivery_status": "DELIVERED", "challenge_id": "c1"})")
    {
        server_->route("POST", "/api/v1/governance/mfa/proofs", jsonReply(R"({"proof_id": "p1"})"));
        server_->route("POST", "/api/v1/governance/consents/9/challenge", jsonReply(challenge));
        server_->route("POST", "/api/v1/governance/consents/c-4/challenge", jsonReply(challenge));
    }
    // The operational consent 9 and the answers up to its phone code.
    void serveConsent9(const char *challenge = R"({"delivery_status": "DELIVERED", "challenge_id": "c1"})")
    {
        serveConsent("9", operationalConsent());
        routeApproval(challenge);
    }
    // Reviews the operational consent 9 up to its phone challenge: accepted, and its proof given.
    void proveConsent9()
    {
        // Stops once the proof form has been submitted, so the challenge and all that follows are
        // left to the test.
        startReview(QStringLiteral("9"));
        accept();
        ASSERT_TRUE(submit(form(), QStringLiteral("012345")));
    }
    // Accepts the shown consent, ticking the boxes of a legal one.
    static void accept()
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and may report further failures.
        AgreementAcceptanceDialog *dialog = acceptance();
        ASSERT_TRUE(dialog);
        // copyAccepted() is null for an operational consent. The two boxes come together, so this
        // one test covers both.
        if (dialog->copyAccepted()) {
            test::clickIndicator(dialog->copyAccepted());
            test::clickIndicator(dialog->authorityConfirmed());
        }
        // A click on a disabled button does nothing, and the review would simply stay at this
        // window; the check makes such a failure show here.
        ASSERT_TRUE(dialog->acceptButton()->isEnabled());
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    }
    static QString blocked()
    {
        return QStringLiteral("The exact agreement copy could not be verified. Approval is blocked.");
    }
    static QString invalidResponse()
    {
        return QStringLiteral("The office server returned an invalid response. Refresh or contact support.");
    }
};

// Each copy below would show terms the owner cannot be sure of: the review stops at its read.
TEST_F(ConsentReviewTest, AConsentWhoseCopyDoesNotVerifyIsBlocked)
{
    // Replaces one field of the operation agreement in an otherwise valid legal consent, so that
    // each case can fail for one reason only. For the empty text, the copy_hash still belongs to
    // the full one.
    const auto withOperation = [](const char *key, Json value) {
        Json consent = legalConsent();
        consent["operation_agreement"][key] = std::move(value);
        return consent;
    };
    // The agreement's own text hash is needed as well as a verified copy. A missing key and an
    // explicit null are both tried, since JSON tells them apart.
    Json noTextHash = legalConsent();
    noTextHash["agreement"] = Json::object();
    Json nullTextHash = legalConsent();
    nullTextHash["agreement"]["text_hash"] = nullptr;
    Json upperScope = operationalConsent();
    upperScope["approval_scope_hash"] = std::string(64, 'A');
    Json shortScope = operationalConsent();
    shortScope["approval_scope_hash"] = std::string(63, 'a');
    // Here the agreement copy verifies, which shows that the scope hash is checked for legal
    // consents too and not only for operational ones.
    Json legalShortScope = legalConsent();
    legalShortScope["approval_scope_hash"] = std::string(63, 'a');
    Json noScope = operationalConsent();
    noScope.erase("approval_scope_hash");
    const struct {
        const char *name;
        Json consent;
    } cases[] = {
        { "upper-case copy hash",
            withOperation("copy_hash", json::toStd(test::digestOf(agreementText.toUtf8()).toUpper())) },
        { "empty text", withOperation("text", "") },
        { "no agreement text hash", noTextHash },
        { "null agreement text hash", nullTextHash },
        { "upper-case scope hash", upperScope },
        { "63-digit scope hash", shortScope },
        { "63-digit scope hash of a legal consent", legalShortScope },
        { "no scope hash", noScope },
    };
    for (const auto &c : cases) {
        // Notices add up over the cases, so they are cleared for the exact comparison below.
        notices_.clear();
        serveConsent("7", c.consent);
        const size_t before = server_->requests().size();
        startReview(QStringLiteral("7"));
        EXPECT_EQ(review(), false) << c.name;
        EXPECT_EQ(notices_, QStringList { blocked() }) << c.name;
        // Exactly one more request, the read itself: no proof, challenge or approval was sent for
        // a consent that could not be verified.
        EXPECT_EQ(server_->requests().size(), before + 1) << c.name;
        EXPECT_FALSE(showing<AgreementAcceptanceDialog>()) << c.name;
    }
}

TEST_F(ConsentReviewTest, ARefusedIdOrAListIsAFailedLoad)
{
    const size_t before = server_->requests().size();
    // The id becomes part of the request path, where ".." would name a different one. It is
    // refused before anything is sent, so the request count stays as it was.
    startReview(QStringLiteral(".."));
    EXPECT_EQ(review(), false);
    EXPECT_EQ(server_->requests().size(), before);
    EXPECT_EQ(notices_, QStringList { invalidResponse() });

    notices_.clear();
    // A list is no record, even when the record asked for is inside it, so nothing is picked out
    // of it.
    server_->route("GET", "/api/v1/governance/consents/5", jsonReply(R"([{"id": 5}])"));
    startReview(QStringLiteral("5"));
    EXPECT_EQ(review(), false);
    EXPECT_EQ(notices_, QStringList { invalidResponse() });
    EXPECT_FALSE(showing<AgreementAcceptanceDialog>());
}

TEST_F(ConsentReviewTest, AFailedLoadIsToldByItsFailureText)
{
    // Unlike the invalid answers above, this is a proper refusal with its own code, and the notice
    // gives the text for that failure instead of the general one.
    server_->route(
        "GET", "/api/v1/governance/consents/5", jsonReply(R"({"error": {"code": "not_found"}})", 404));
    startReview(QStringLiteral("5"));
    EXPECT_EQ(review(), false);
    EXPECT_EQ(notices_,
        QStringList { QStringLiteral("This record is unavailable or outside your authorized access.") });
}

TEST_F(ConsentReviewTest, AnOperationalConsentIsApprovedWithAProofAndThePhoneCode)
{
    serveConsent9();
    server_->route("POST", "/api/v1/governance/consents/9/approve", jsonReply(R"({"ok": true})"));
    startReview(QStringLiteral("9"));
    AgreementAcceptanceDialog *dialog = acceptance();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->findChild<QLabel *>(QStringLiteral("device-transfer-policy")));
    EXPECT_FALSE(dialog->copyAccepted());
    accept();

    // The leading zero has to survive, so the code is sent as a string and not as a number.
    ASSERT_TRUE(submit(form(), QStringLiteral("012345")));
    // The proof is bound to this one approval: its purpose is the consent's own with ":approve"
    // added, and it names the consent's id and scope hash. The comparison is of the whole body, so
    // an extra field would fail it.
    EXPECT_EQ(lastBody("/api/v1/governance/mfa/proofs"),
        Json({ { "code", "012345" }, { "purpose", "device_transfer:approve" }, { "request_id", "9" },
            { "scope_hash", scopeHash } }));
    // The challenge follows from the proof's answer without any further input, so it has to be
    // waited for before it is read.
    ASSERT_TRUE(processUntil([&] { return !requestsTo("/api/v1/governance/consents/9/challenge").empty(); }));
    const FakeRequest challenge = requestsTo("/api/v1/governance/consents/9/challenge").front();
    EXPECT_EQ(body(challenge), Json({ { "mfa_proof_id", "p1" } }));
    const auto proofKey = requestsTo("/api/v1/governance/mfa/proofs").front().header("Idempotency-Key");
    // A missing key would also differ from the proof's, so its presence is checked first. The keys
    // must differ because the proof and the challenge are separate actions.
    ASSERT_TRUE(challenge.header("Idempotency-Key"));
    EXPECT_NE(challenge.header("Idempotency-Key"), proofKey);

    // The proof form is done with, so this is the second form of the review, the one for the code
    // sent to the phone.
    EditDialog *code = form();
    EXPECT_EQ(code->controller().fields()[0].label, QStringLiteral("phoneOtp"));
    EXPECT_FALSE(code->controller().options().sensitive);
    ASSERT_TRUE(submit(code, QStringLiteral("654321")));
    EXPECT_EQ(review(), true);
    // Compared as raw bytes, which fixes the order of the keys and shows that an operational
    // approval carries no agreement hashes.
    EXPECT_EQ(requestsTo("/api/v1/governance/consents/9/approve").front().body,
        QByteArray(R"({"challenge_id":"c1","code":"654321","mfa_proof_id":"p1"})"));
    EXPECT_TRUE(notices_.isEmpty());
}

// Only "DELIVERED" exactly means the owner's phone has a code.
TEST_F(ConsentReviewTest, AChallengeNotDeliveredEndsWithoutTheCodeForm)
{
    // The second status differs from the accepted one only in letter case and must still count as
    // not delivered.
    for (const char *status : { "NOT_DELIVERED", "delivered" }) {
        notices_.clear();
        // The first piece ends just after an opening quote, so the status and the closing quote
        // and brace complete the JSON, giving for example "delivery_status": "delivered"}.
        serveConsent9(QByteArray(R"({"challenge_id": "c1", "delivery_status": ")") + status + "\"}");
        proveConsent9();
        EXPECT_EQ(review(), false) << status;
        // The notice has the same wording for both statuses; it does not repeat what the server
        // sent.
        EXPECT_EQ(notices_,
            QStringList {
                QStringLiteral("The verification message was NOT_DELIVERED. No real approval has been "
                               "recorded. Configure an approved messaging provider.") })
            << status;
        EXPECT_FALSE(showing<EditDialog>()) << status;
    }
}

// A refused challenge, or an answer that is no record, is told as a notice and ends the review.
TEST_F(ConsentReviewTest, AFailedChallengeIsToldAsANotice)
{
    const struct {
        test::FakeReply answer;
        const char *notice;
    } cases[] = {
        { jsonReply(R"({"error": {"code": "conflict"}})", 409),
            "The record has changed or this action is already recorded. Refresh and review before "
            "retrying." },
        { jsonReply(R"(["DELIVERED"])"),
            "The office server returned an invalid response. Refresh or contact support." },
    };
    for (const auto &c : cases) {
        notices_.clear();
        serveConsent9();
        // This has to come after serveConsent9(), which routes a successful challenge to the same
        // path.
        server_->route("POST", "/api/v1/governance/consents/9/challenge", c.answer);
        proveConsent9();
        EXPECT_EQ(review(), false) << c.notice;
        EXPECT_EQ(notices_, QStringList { QString::fromLatin1(c.notice) });
        EXPECT_FALSE(showing<EditDialog>()) << c.notice;
    }
}

// A wrong phone code is told in the form; the retry is the same approval.
TEST_F(ConsentReviewTest, ARefusedPhoneCodeIsRetriedUnderTheSameKey)
{
    serveConsent9();
    server_->route("POST", "/api/v1/governance/consents/9/approve",
        jsonReply(R"({"error": {"code": "otp_invalid"}})", 422));
    proveConsent9();
    EditDialog *code = form();
    ASSERT_TRUE(code);
    // Whatever its form, the code goes to the server, which judges it.
    EXPECT_FALSE(submit(code, QStringLiteral("11 1")));
    EXPECT_TRUE(code->controller().error());
    // A refused code ends neither the form nor the review, so the owner can correct it in place.
    EXPECT_FALSE(reviewEnded());
    // The answer is changed between the two attempts, so the same form meets first a refusal and
    // then a success.
    server_->route("POST", "/api/v1/governance/consents/9/approve", jsonReply(R"({"ok": true})"));
    ASSERT_TRUE(submit(code, QStringLiteral("222222")));
    EXPECT_EQ(review(), true);
    const auto approvals = requestsTo("/api/v1/governance/consents/9/approve", "POST");
    ASSERT_EQ(approvals.size(), 2u);
    // The bodies differ in their code, yet the key is kept: it belongs to the approval and not to
    // a single attempt, so the server can recognise the second as the same action.
    EXPECT_EQ(approvals[0].header("Idempotency-Key"), approvals[1].header("Idempotency-Key"));
    EXPECT_EQ(body(approvals[0])["code"], "11 1");
    EXPECT_EQ(body(approvals[1])["code"], "222222");
}

TEST_F(ConsentReviewTest, ALegalApprovalAcceptsBothHashesAndTheAuthority)
{
    serveConsent("c-4", legalConsent());
    routeApproval();
    server_->route("POST", "/api/v1/governance/consents/c-4/approve", jsonReply(R"({"ok": true})"));
    startReview(QStringLiteral("c-4"));
    accept();
    // The first form takes the proof's code and the next one, further down, the code from the
    // phone.
    ASSERT_TRUE(submit(form(), QStringLiteral("012345")));
    EXPECT_EQ(lastBody("/api/v1/governance/mfa/proofs")["purpose"], "branch_link:approve");
    EXPECT_EQ(lastBody("/api/v1/governance/mfa/proofs")["request_id"], "c-4");
    ASSERT_TRUE(submit(form(), QStringLiteral("654321")));
    EXPECT_EQ(review(), true);
    // Beyond the operational body, a legal approval returns the agreement's text_hash and the
    // copy's digest, which name the exact texts that were accepted, and the confirmation given by
    // the second box.
    EXPECT_EQ(lastBody("/api/v1/governance/consents/c-4/approve"),
        Json({ { "challenge_id", "c1" }, { "code", "654321" }, { "mfa_proof_id", "p1" },
            { "accepted_agreement_hash", "t-hash" },
            { "accepted_operation_hash", json::toStd(test::digestOf(agreementText.toUtf8())) },
            { "zeziv_authority_confirmed", true } }));
}

// The password is the approval: both hashes are always sent, a missing one as null.
TEST_F(ConsentReviewTest, APasswordApprovalSendsThePasswordAndBothHashes)
{
    // The flag alone changes the route: the same two consents are now approved by one request with
    // a password.
    Json legal = legalConsent();
    legal["password_approval"] = true;
    Json operational = operationalConsent();
    operational["password_approval"] = true;
    const Json copyHash = legal["operation_agreement"]["copy_hash"];
    const struct {
        const char *id;
        Json consent;
        Json agreementHash, operationHash;
    } cases[] = {
        { "c-4", legal, "t-hash", copyHash },
        { "9", operational, nullptr, nullptr },
    };
    for (const auto &c : cases) {
        serveConsent(c.id, c.consent);
        const QByteArray path = QByteArray("/api/v1/governance/consents/") + c.id + "/approve-with-password";
        server_->route("POST", path, jsonReply(R"({"ok": true})"));
        startReview(QString::fromLatin1(c.id));
        // The terms are shown and accepted first here as well; the password form opens only
        // afterwards.
        accept();
        EditDialog *password = form();
        ASSERT_TRUE(password);
        EXPECT_EQ(password->windowTitle(), QStringLiteral("Owner consent"));
        EXPECT_FALSE(password->controller().options().sensitive);
        EXPECT_EQ(password->controller().fields()[0].key, QStringLiteral("password"));
        // The leading space belongs to the password and must reach the server as typed, as the
        // body compared below shows.
        ASSERT_TRUE(submit(password, QStringLiteral(" Owner-pass-2026")));
        EXPECT_EQ(review(), true) << c.id;
        // The authority is sent as confirmed for the operational consent too, although its dialog
        // has no box for it.
        EXPECT_EQ(lastBody(path),
            Json({ { "password", " Owner-pass-2026" }, { "accepted_agreement_hash", c.agreementHash },
                { "accepted_operation_hash", c.operationHash }, { "zeziv_authority_confirmed", true } }))
            << c.id;
        // No proof is asked for on this path, and this test routes no answer for one.
        EXPECT_TRUE(requestsTo("/api/v1/governance/mfa/proofs").empty());
    }
}

TEST_F(ConsentReviewTest, CancellingAtAnyStepGivesFalseWithoutANotice)
{
    // The routes stay in place for all three rounds, each of which cancels one window later: at
    // the acceptance, at the proof form and at the phone code.
    serveConsent9();
    startReview(QStringLiteral("9"));
    acceptance()->reject();
    EXPECT_EQ(review(), false);

    startReview(QStringLiteral("9"));
    accept();
    form()->reject();
    EXPECT_EQ(review(), false);

    proveConsent9();
    form()->reject();
    EXPECT_EQ(review(), false);
    // The notices are not cleared between the rounds, so this one check covers all three.
    EXPECT_TRUE(notices_.isEmpty());
    EXPECT_TRUE(requestsTo("/api/v1/governance/consents/9/approve").empty());
}

TEST_F(ConsentReviewTest, APageClosedDuringTheReadEndsSilently)
{
    FakeReply held = jsonReply(operationalConsent());
    // The answer is held back so that the page can be closed while the read is still under way.
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/governance/consents/9", held);
    // Awaited directly, without the page's signal, so that the read itself comes back.
    Task<bool> reading = reviewGovernanceConsent(host_, host_->controller->context(), QStringLiteral("9"));
    // Closing the page before the request has arrived would test a different case, so the test
    // waits for the server to have it.
    ASSERT_TRUE(processUntil([&] { return server_->requestCount("/api/v1/governance/consents/9") == 1; }));
    // The order matters: the page goes first and the answer is released after it, so the review
    // resumes with its page already gone.
    closePage();
    server_->releaseAll();
    const bool result = test::runToEnd(std::move(reading));
    EXPECT_EQ(result, false);
    EXPECT_TRUE(notices_.isEmpty());
    EXPECT_FALSE(showing<AgreementAcceptanceDialog>());
}

// The page goes while one of the review's windows is open: the window goes with it and the review
// ends with false, telling nothing.
TEST_F(ConsentReviewTest, APageClosedAtAnyWindowEndsSilently)
{
    const struct {
        const char *step;
        // With -1 the review stops at the acceptance dialog, with 0 at the open proof form, and
        // with 1 the proof has been given and the phone code form is open.
        int submits; // forms given before the page goes
    } cases[] = { { "acceptance", -1 }, { "proof", 0 }, { "phone code", 1 } };
    for (const auto &c : cases) {
        // Each round closes its page, so the next one needs a new host before it can start a
        // review.
        host_ = &open<test::GovernanceHost>();
        serveConsent9();
        Task<bool> reading
            = reviewGovernanceConsent(host_, host_->controller->context(), QStringLiteral("9"));
        if (c.submits >= 0) {
            accept();
        }
        if (c.submits >= 1) {
            ASSERT_TRUE(submit(form(), QStringLiteral("012345")));
        }
        // Makes sure that the expected form is open before the page is closed, since otherwise the
        // round would not test the step it names.
        if (c.submits >= 0) {
            ASSERT_TRUE(form()) << c.step;
        }
        // A QPointer turns null when its widget is destroyed, so the check after closing shows
        // that the window is really gone and not just hidden. The cast gives both branches a
        // common type, as the two dialogs are different classes.
        QPointer<QWidget> window = c.submits >= 0 ? static_cast<QWidget *>(form()) : acceptance();
        closePage();
        const bool result = test::runToEnd(std::move(reading));
        EXPECT_FALSE(result) << c.step;
        EXPECT_FALSE(window) << c.step;
        EXPECT_TRUE(notices_.isEmpty()) << c.step;
    }
    // Checked once after all the rounds, including the one where only the phone code was still to
    // be entered.
    EXPECT_TRUE(requestsTo("/api/v1/governance/consents/9/approve").empty());
}

} // namespace
} // namespace rarade
