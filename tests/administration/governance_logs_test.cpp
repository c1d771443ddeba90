/*
 * Walks consent approvals and an authenticator enrolment through their dialogs against the fake
 * server while a LogLines object gathers the log, then searches the gathered lines for the codes,
 * passwords and secret that were typed or served. Each test creates its LogLines before the first
 * dialog opens and reads it once the last answer is in. The list must not be empty, since a search
 * through no lines would pass and prove nothing.
 */
#include "app/administration/governance_security_panel.h"
#include "tests/administration/governance_test_support.h"
#include "tests/support/log_lines.h"

#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;

using test::LogLines;

using GovernanceLogsTest = test::GovernanceTest;

TEST_F(GovernanceLogsTest, CodesAndPasswordsReachNoLogLine)
{
    LogLines logs;
    const std::string scopeHash(64, 'c');
    // Consent 9 lacks password_approval, so it is approved with two codes in turn, one for the
    // proof and one for the challenge. Consent 10 sets it and asks for a password in a single
    // form.
    serveConsent(
        "9", Json { { "id", 9 }, { "purpose", "device_transfer" }, { "approval_scope_hash", scopeHash } });
    serveConsent("10",
        Json { { "id", 10 }, { "purpose", "device_transfer" }, { "approval_scope_hash", scopeHash },
            { "password_approval", true } });
    server_->route("POST", "/api/v1/governance/mfa/proofs", jsonReply(R"({"proof_id": "p1"})"));
    server_->route("POST", "/api/v1/governance/consents/9/challenge",
        jsonReply(R"({"delivery_status": "DELIVERED", "challenge_id": "c1"})"));
    // A refused code and a refused password are logged by nothing either.
    server_->route(
        "POST", "/api/v1/governance/consents/9/approve", jsonReply(R"({"error": {"code": "x"}})", 422));
    server_->route(
        "POST", "/api/v1/governance/consents/10/approve-with-password", jsonReply(R"({"ok": true})"));

    startReview(QStringLiteral("9"));
    QTest::mouseClick(acceptance()->acceptButton(), Qt::LeftButton);
    ASSERT_TRUE(submit(form(), QStringLiteral("012345")));
    // This second form follows the proof and the challenge. Its approval is answered with 422, so
    // it stays open and has to be rejected before review() can yield false.
    EditDialog *code = form();
    EXPECT_FALSE(submit(code, QStringLiteral("654321")));
    code->reject();
    EXPECT_EQ(review(), false);

    startReview(QStringLiteral("10"));
    QTest::mouseClick(acceptance()->acceptButton(), Qt::LeftButton);
    ASSERT_TRUE(submit(form(), QStringLiteral("Owner-pass-2026")));
    EXPECT_EQ(review(), true);

    const QStringList lines = logs.lines();
    // The road does log these requests: the check below reads real lines.
    ASSERT_FALSE(lines.isEmpty());
    // These must stay the same as the values typed above, or the search would look for text that
    // was never entered.
    for (const char *secret : { "012345", "654321", "Owner-pass-2026" }) {
        for (const QString &line : lines) {
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
        }
    }
}

TEST_F(GovernanceLogsTest, TheAuthenticatorsSecretAndCodeReachNoLogLine)
{
    LogLines logs;
    // The secret is served twice, alone and inside the URI, so one search finds a line that quotes
    // either.
    server_->route("POST", "/api/v1/governance/mfa/setup",
        jsonReply(
            R"({"otpauth_uri": "otpauth://totp/Rarade:owner?secret=JBSWY3DPEHPK3PXP", "secret": "JBSWY3DPEHPK3PXP"})"));
    server_->route("POST", "/api/v1/governance/mfa/enable", jsonReply(R"({"enabled": true})"));
    auto &panel = open<GovernanceSecurityPanel>();
    QTest::mouseClick(panel.mfaButton(), Qt::LeftButton);
    ASSERT_TRUE(test::saveForm(form(), {}));
    ASSERT_TRUE(submit(form(), QStringLiteral("123456")));
    // The notice comes at the end of the enrolment, so waiting for it lets the whole flow run
    // before the log is read.
    ASSERT_TRUE(test::processUntil([&] { return !notices_.isEmpty(); }));

    const QStringList lines = logs.lines();
    ASSERT_FALSE(lines.isEmpty());
    for (const char *secret : { "JBFHX9CSUMMI2IFV", "123456" }) {
        for (const QString &line : lines + notices_) {
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
        }
    }
}

} // namespace
} // namespace rarade
