/*
 * Runs the security panel's two flows against the fake server: enrolling an authenticator, and
 * registering the owner's phone. Enrolment goes from a setup dialog to an enable dialog that shows
 * the issued secret; the phone goes through a phone form, a proof form and a verify form, with the
 * registration and the challenge sent in between. The helpers open the panel and carry a flow to a
 * given dialog, and form() then hands over the one that is showing. Server routes must be in place
 * before the step that calls them. The tests check what was sent, what was held back and what the
 * user was told.
 */
#include "app/administration/governance_security_panel.h"
#include "tests/administration/governance_panel_support.h"

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;
using test::settlesWithoutWaiting;

const QString secret = QStringLiteral("JBFHX9CSUMMI2IFV");
// Contains the same secret as above, so the two have to be changed together.
const QString uri = QStringLiteral("otpauth://totp/Rarade:owner?secret=JBFHX9CSUMMI2IFV&issuer=Rarade");
const QString validateInput
    = QStringLiteral("Review the required fields, dates and amount precision, then try again.");

class SecurityPanelTest : public test::GovernancePanelTest {
protected:
    // Opens a new panel on each call and points panel_ at it, so what is later read through panel_
    // belongs to the panel opened last.
    GovernanceSecurityPanel &openPanel() { return *(panel_ = &open<GovernanceSecurityPanel>()); }

    // The answer is built from the constants above, which the expected preview text also uses, so
    // the served and the expected values cannot drift apart.
    void serveSetup()
    {
        Json setup = Json::object();
        setup["otpauth_uri"] = json::toStd(uri);
        setup["secret"] = json::toStd(secret);
        server_->route("POST", "/api/v1/governance/mfa/setup", jsonReply(setup));
        server_->route("POST", "/api/v1/governance/mfa/enable", jsonReply(R"({"enabled": true})"));
    }
    // Through the setup dialog to the enable dialog.
    EditDialog *enableDialog()
    {
        serveSetup();
        QTest::mouseClick(openPanel().mfaButton(), Qt::LeftButton);
        // The setup form has no fields, so an empty set of values is enough to save it.
        EXPECT_TRUE(test::saveForm(form(), {}));
        EditDialog *dialog = form();
        // The title is looked up in the current language rather than written out, because the
        // Arabic test comes through here too.
        EXPECT_EQ(dialog->windowTitle(), context().strings()(QStringLiteral("enableMfa")));
        return dialog;
    }

    // Sets the routes of the whole phone flow: proof, registration, challenge and verification. It
    // also resets the PUT route to a success, so a test that wants another answer there must set
    // it after this call.
    void serveContact(const char *challenge = R"({"delivery_status": "DELIVERED", "challenge_id": "c-1"})")
    {
        server_->route("POST", "/api/v1/governance/mfa/proofs", jsonReply(R"({"proof_id": "p9"})"));
        server_->route("PUT", "/api/v1/governance/contact", jsonReply(R"({"ok": true})"));
        server_->route("POST", "/api/v1/governance/contact/challenge", jsonReply(challenge));
        server_->route("POST", "/api/v1/governance/contact/verify", jsonReply(R"({"verified": true})"));
    }
    // The phone form filled and its proof given; false when the phone was refused.
    bool registerPhone(const QString &typed = QString::fromUtf8("+٩٦٨ (9123)-4567"))
    {
        // The default number has Arabic digits, a space, brackets and a dash; it is registered as
        // +96891234567.
        QTest::mouseClick(openPanel().phoneButton(), Qt::LeftButton);
        EditDialog *phone = form();
        EXPECT_EQ(phone->windowTitle(), QStringLiteral("Registered owner phone"));
        // A refused number keeps the phone form open and no proof form follows, so going on would
        // type the code into the wrong dialog.
        if (!submit(phone, typed)) {
            return false;
        }
        EditDialog *proof = form();
        EXPECT_EQ(proof->windowTitle(), QStringLiteral("Verify sensitive action"));
        return submit(proof, QStringLiteral("123456"));
    }

    // Null until openPanel() is called, and not to be used after closePage().
    GovernanceSecurityPanel *panel_ = nullptr;
};

TEST_F(SecurityPanelTest, TheOwnerPhoneIsOfferedToTheOfficeOwnerAlone)
{
    for (const char *role : { "OFFICE_OWNER", "LAWYER", "SECRETARY", "PLATFORM_OWNER" }) {
        // The page goes before the session it was made with.
        closePage();
        signIn(officeUser(Json::array(), role));
        GovernanceSecurityPanel &panel = openPanel();
        // The string_view makes this a comparison of the text; two plain char pointers would be
        // compared by address.
        const bool owner = role == std::string_view("OFFICE_OWNER");
        // For the other roles the button doesn't exist at all, so its text may only be read inside
        // the owner's branch below.
        EXPECT_EQ(panel.phoneButton() != nullptr, owner) << role;
        EXPECT_EQ(panel.mfaButton()->text(), QStringLiteral("Set up authenticator"));
        EXPECT_TRUE(panel.mfaButton()->isEnabled());
        if (owner) {
            EXPECT_EQ(panel.phoneButton()->text(), QStringLiteral("Registered owner phone"));
        }
    }
}

TEST_F(SecurityPanelTest, EnrolmentShowsTheIssuedSecretInItsDialogAndEnablesWithSixDigits)
{
    serveSetup();
    QTest::mouseClick(openPanel().mfaButton(), Qt::LeftButton);
    EditDialog *setup = form();
    EXPECT_EQ(setup->windowTitle(), QStringLiteral("Set up authenticator"));
    EXPECT_TRUE(setup->controller().options().sensitive);
    EXPECT_TRUE(setup->controller().fields().empty());
    // Read while the dialog is still open, since it may be gone once it has been saved.
    const QString setupKey = setup->controller().idempotencyKey();
    ASSERT_TRUE(test::saveForm(setup, {}));
    const auto setupSent = requestsTo("/api/v1/governance/mfa/setup", "POST");
    ASSERT_EQ(setupSent.size(), 1u);
    // Setup has nothing to tell the server, yet it sends an empty JSON object rather than an empty
    // body.
    EXPECT_EQ(setupSent[0].body, QByteArray("{}"));
    EXPECT_EQ(keyOf(setupSent[0]), setupKey);

    EditDialog *enable = form();
    EXPECT_EQ(enable->windowTitle(), QStringLiteral("Enable authenticator"));
    // Of the two steps only the setup, which leads to the secret being issued, is marked
    // sensitive; enabling is not.
    EXPECT_FALSE(enable->controller().options().sensitive);
    EXPECT_EQ(enable->controller().options().previewText,
        QStringLiteral(
            "Private enrollment: add this secret to your authenticator. Do not share or capture it.\n")
            + uri + u'\n' + secret);
    // The panel keeps the issued secret for as long as the enable dialog is open and drops it when
    // the dialog ends, whether by success or by cancelling.
    EXPECT_TRUE(panel_->controller().holdsSetup());

    // One digit short, one too many, and six Arabic digits, which have the right length but are
    // not ASCII. The same dialog takes all three and then the good code.
    for (const char *refused : { "12345", "1234567", "١٢٣٤٥٦" }) {
        EXPECT_FALSE(submit(enable, QString::fromUtf8(refused))) << refused;
        EXPECT_EQ(enable->controller().error(), validateInput) << refused;
    }
    EXPECT_TRUE(requestsTo("/api/v1/governance/mfa/enable").empty());
    const QString enableKey = enable->controller().idempotencyKey();
    ASSERT_TRUE(submit(enable, QStringLiteral("123456")));
    const auto enableSent = requestsTo("/api/v1/governance/mfa/enable", "POST");
    ASSERT_EQ(enableSent.size(), 1u);
    EXPECT_EQ(enableSent[0].body, QByteArray(R"({"code":"123456"})"));
    EXPECT_EQ(keyOf(enableSent[0]), enableKey);
    // Setup and enabling are separate operations, so each dialog brings a key of its own.
    EXPECT_NE(enableKey, setupKey);
    EXPECT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_,
        QStringList { QStringLiteral(
            "Authenticator enabled. Wait for its next code before approving a sensitive action.") });
    EXPECT_FALSE(panel_->controller().holdsSetup());
}

TEST_F(SecurityPanelTest, ACancelledEnableDialogDropsTheSecretAndTellsNothing)
{
    EditDialog *enable = enableDialog();
    ASSERT_TRUE(panel_->controller().holdsSetup());
    enable->reject();
    // Letting go of the secret follows the closing of the dialog and need not happen within
    // reject(), hence the wait.
    EXPECT_TRUE(processUntil([&] { return !panel_->controller().holdsSetup(); }));
    EXPECT_TRUE(requestsTo("/api/v1/governance/mfa/enable").empty());
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(SecurityPanelTest, ACancelledSetupSendsNothing)
{
    serveSetup();
    QTest::mouseClick(openPanel().mfaButton(), Qt::LeftButton);
    form()->reject();
    EXPECT_TRUE(settlesWithoutWaiting([&] { return !showing<EditDialog>(); }));
    EXPECT_TRUE(requestsTo("/api/v1/governance/mfa/setup").empty());
    EXPECT_FALSE(panel_->controller().holdsSetup());
}

TEST_F(SecurityPanelTest, ARefusedSetupStaysInItsDialogWithItsReason)
{
    // The second answer has status 200 and even contains a secret, but it is a list and not an
    // object, so it counts as an invalid response and the panel must hold nothing from it.
    const struct {
        const char *answer;
        int status;
        const char *shown;
    } cases[] = {
        { R"({"error": {"code": "forbidden"}})", 403, "You do not have permission for this action." },
        { R"([{"secret": "JBSWY3DPEHPK3PXP"}])", 200,
            "The office server returned an invalid response. Refresh or contact support." },
    };
    for (const auto &c : cases) {
        server_->route("POST", "/api/v1/governance/mfa/setup", jsonReply(c.answer, c.status));
        QTest::mouseClick(openPanel().mfaButton(), Qt::LeftButton);
        EditDialog *setup = form();
        EXPECT_FALSE(test::saveForm(setup, {})) << c.answer;
        EXPECT_EQ(setup->controller().error(), QString::fromUtf8(c.shown)) << c.answer;
        EXPECT_FALSE(panel_->controller().holdsSetup());
        // A refused save leaves the dialog open; it has to go before the next case, or form()
        // could find the old one.
        setup->reject();
        EXPECT_TRUE(settlesWithoutWaiting([&] { return !showing<EditDialog>(); })) << c.answer;
    }
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(SecurityPanelTest, APhoneIsProvedRegisteredChallengedAndVerified)
{
    serveContact();
    QTest::mouseClick(openPanel().phoneButton(), Qt::LeftButton);
    EditDialog *phone = form();
    EXPECT_TRUE(phone->controller().options().sensitive);
    EXPECT_FALSE(phone->controller().fields()[0].obscured);
    // The international prefix has to be a plus sign: 00968 is refused and not rewritten, whereas
    // the spaces, brackets, dash and Arabic digits of the next try are accepted.
    EXPECT_FALSE(submit(phone, QStringLiteral("0096891234567")));
    EXPECT_EQ(phone->controller().error(), validateInput);
    ASSERT_TRUE(submit(phone, QString::fromUtf8("+٩٦٨ (9123)-4567")));
    // The phone form itself sent nothing.
    EXPECT_TRUE(requestsTo("/api/v1/governance/contact").empty());

    EditDialog *proof = form();
    ASSERT_TRUE(submit(proof, QStringLiteral("123456")));
    const Json proofBody = lastBody("/api/v1/governance/mfa/proofs");
    EXPECT_EQ(json::text(proofBody, "purpose"), QStringLiteral("contact_change"));
    // The proof is bound to the signed-in user, whose id serves as the request id.
    EXPECT_EQ(json::text(proofBody, "request_id"), session_->userId());
    // The expected hash is written out and not computed here, so a change in how the app derives
    // it makes the test fail.
    EXPECT_EQ(json::text(proofBody, "scope_hash"),
        QStringLiteral("27e92c47aa7f6b1ea293ea387a77ecf11fac4f8025365445460645a0a30a4d95"));

    // The verify form is shown only after a delivered challenge, so by now both the registration
    // and the challenge have been recorded.
    EditDialog *verify = form();
    EXPECT_EQ(verify->windowTitle(), QStringLiteral("Verify owner phone"));
    const auto put = requestsTo("/api/v1/governance/contact", "PUT");
    const auto challenge = requestsTo("/api/v1/governance/contact/challenge", "POST");
    ASSERT_EQ(put.size(), 1u);
    ASSERT_EQ(challenge.size(), 1u);
    // The number is sent in its normalised form, and the proof id from the step before travels
    // with it.
    EXPECT_EQ(put[0].body, QByteArray(R"({"phone":"+96891234567","mfa_proof_id":"p9"})"));
    EXPECT_EQ(challenge[0].body, QByteArray("{}"));
    const QString proofKey = keyOf(requestsTo("/api/v1/governance/mfa/proofs")[0]);
    // The registration and the challenge have no form of their own, yet each needs a fresh key.
    // This loop and the check after it show that the proof, the registration and the challenge use
    // three different ones.
    for (const QString &key : { keyOf(put[0]), keyOf(challenge[0]) }) {
        EXPECT_TRUE(isRequestKey(key)) << key.toStdString();
        EXPECT_NE(key, proofKey);
    }
    EXPECT_NE(keyOf(put[0]), keyOf(challenge[0]));

    const QString verifyKey = verify->controller().idempotencyKey();
    ASSERT_TRUE(submit(verify, QStringLiteral("654321")));
    const auto verified = requestsTo("/api/v1/governance/contact/verify", "POST");
    ASSERT_EQ(verified.size(), 1u);
    // The challenge id comes from the server's answer to the challenge and ties the typed code to
    // that message.
    EXPECT_EQ(verified[0].body, QByteArray(R"({"challenge_id":"c-1","code":"654321"})"));
    EXPECT_EQ(keyOf(verified[0]), verifyKey);
    // A verified phone ends without a notice, unlike the enrolment, which announces its success.
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(SecurityPanelTest, WhatEndsAPhoneChangeIsToldAsANotice)
{
    // The last member is how many challenges the case should send. A refused registration expects
    // 0, because the flow stops at the PUT. The lower-case "delivered" case shows that the status
    // must match exactly: it is treated as not delivered, and the notice says NOT_DELIVERED
    // instead of repeating the server's word.
    const struct {
        const char *name;
        FakeReply put;
        const char *challenge;
        const char *told;
        size_t challenges;
    } cases[] = {
        { "not delivered", jsonReply("{}"), R"({"delivery_status": "NOT_DELIVERED", "challenge_id": "c-1"})",
            "The verification message was NOT_DELIVERED. No real approval has been recorded. Configure an "
            "approved messaging provider.",
            1 },
        { "not exactly delivered", jsonReply("{}"),
            R"({"delivery_status": "delivered", "challenge_id": "c-1"})",
            "The verification message was NOT_DELIVERED. No real approval has been recorded. Configure an "
            "approved messaging provider.",
            1 },
        { "no record", jsonReply("{}"), R"(["DELIVERED"])",
            "The office server returned an invalid response. Refresh or contact support.", 1 },
        { "refused registration", jsonReply(R"({"error": {"code": "conflict"}})", 409),
            R"({"delivery_status": "DELIVERED", "challenge_id": "c-1"})",
            "The record has changed or this action is already recorded. Refresh and review before retrying.",
            0 },
    };
    for (const auto &c : cases) {
        serveContact(c.challenge);
        // Has to come after serveContact, which would put the successful registration back.
        server_->route("PUT", "/api/v1/governance/contact", c.put);
        notices_.clear();
        // Recorded requests pile up over the cases, so each case counts only what it has added;
        // notices are simply cleared.
        const size_t challengesBefore = requestsTo("/api/v1/governance/contact/challenge").size();
        ASSERT_TRUE(registerPhone()) << c.name;
        EXPECT_TRUE(processUntil([&] { return !notices_.isEmpty(); })) << c.name;
        EXPECT_EQ(notices_, QStringList { QString::fromUtf8(c.told) }) << c.name;
        EXPECT_EQ(requestsTo("/api/v1/governance/contact/challenge").size() - challengesBefore, c.challenges)
            << c.name;
        EXPECT_TRUE(requestsTo("/api/v1/governance/contact/verify").empty()) << c.name;
        EXPECT_FALSE(showing<EditDialog>()) << c.name;
    }
}

TEST_F(SecurityPanelTest, ACancelledProofSendsNothing)
{
    serveContact();
    QTest::mouseClick(openPanel().phoneButton(), Qt::LeftButton);
    // The number itself is valid, so the proof form opens; cancelling that form must keep the
    // number from being registered.
    ASSERT_TRUE(submit(form(), QStringLiteral("+968 9123-4567")));
    form()->reject();
    EXPECT_TRUE(settlesWithoutWaiting([&] { return !showing<EditDialog>(); }));
    EXPECT_TRUE(requestsTo("/api/v1/governance/mfa/proofs").empty());
    EXPECT_TRUE(requestsTo("/api/v1/governance/contact").empty());
    EXPECT_TRUE(requestsTo("/api/v1/governance/contact/challenge").empty());
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(SecurityPanelTest, APanelThatGoesTakesItsOpenDialogAlongAndSendsNothingMore)
{
    serveContact();
    // While the enable dialog shows the secret.
    ASSERT_TRUE(enableDialog());
    closePage();
    EXPECT_TRUE(settlesWithoutWaiting([&] { return !showing<EditDialog>(); }));
    // While the proof of a new phone is asked.
    QTest::mouseClick(openPanel().phoneButton(), Qt::LeftButton);
    ASSERT_TRUE(submit(form(), QStringLiteral("+968 9123-4567")));
    // Makes sure the page is closed during the proof and not while the phone form is still up,
    // which would test an earlier step.
    ASSERT_EQ(form()->windowTitle(), QStringLiteral("Verify sensitive action"));
    closePage();
    EXPECT_TRUE(settlesWithoutWaiting([&] { return !showing<EditDialog>(); }));
    // These checks cover both halves of the test. The setup request is left out because it was
    // rightly sent on the way to the enable dialog.
    EXPECT_TRUE(requestsTo("/api/v1/governance/mfa/enable").empty());
    EXPECT_TRUE(requestsTo("/api/v1/governance/mfa/proofs").empty());
    EXPECT_TRUE(requestsTo("/api/v1/governance/contact").empty());
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(SecurityPanelTest, InArabicThePanelAndItsEnableDialogReadRightToLeft)
{
    // Set before enableDialog(), which opens the panel in whatever language is current.
    language_ = "ar";
    EditDialog *enable = enableDialog();
    ASSERT_TRUE(enable);
    EXPECT_TRUE(test::laidOutRightToLeft(panel_));
    EXPECT_TRUE(test::laidOutRightToLeft(enable));
    EXPECT_EQ(enable->windowTitle(), QString::fromUtf8("تفعيل تطبيق المصادقة"));
    // In a right-to-left row the first button stands on the right, so the authenticator button is
    // expected to the right of the phone button. This needs an office owner's session, as others
    // have no phone button.
    EXPECT_TRUE(test::firstColumnOnTheRight(panel_->mfaButton(), panel_->phoneButton()));
    enable->reject();
}

} // namespace
} // namespace rarade
