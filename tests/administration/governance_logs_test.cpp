#include "app/administration/governance_security_panel.h"
#include "tests/administration/governance_test_support.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;

// Every line logged while it lives, from any thread.
class LogLines {
public:
    LogLines()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("rarade.*=true"));
        current_ = this;
        previous_ = qInstallMessageHandler(&LogLines::record);
    }
    ~LogLines()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    QStringList lines() const
    {
        QMutexLocker lock(&mutex_);
        return lines_;
    }

private:
    static void record(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (current_) {
            QMutexLocker lock(&current_->mutex_);
            current_->lines_ << QString::fromLatin1(context.category ? context.category : "")
                    + QLatin1Char(' ') + message;
        }
    }
    static inline LogLines *current_ = nullptr;
    QtMessageHandler previous_;
    mutable QMutex mutex_;
    QStringList lines_;
};

using GovernanceLogsTest = test::GovernanceTest;

TEST_F(GovernanceLogsTest, CodesAndPasswordsReachNoLogLine)
{
    LogLines logs;
    const std::string scopeHash(64, 'c');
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
    for (const char *secret : { "012345", "654321", "Owner-pass-2026" }) {
        for (const QString &line : lines) {
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
        }
    }
}

TEST_F(GovernanceLogsTest, TheAuthenticatorsSecretAndCodeReachNoLogLine)
{
    LogLines logs;
    server_->route("POST", "/api/v1/governance/mfa/setup",
        jsonReply(
            R"({"otpauth_uri": "otpauth://totp/Rarade:owner?secret=JBSWY3DPEHPK3PXP", "secret": "JBSWY3DPEHPK3PXP"})"));
    server_->route("POST", "/api/v1/governance/mfa/enable", jsonReply(R"({"enabled": true})"));
    auto &panel = open<GovernanceSecurityPanel>();
    QTest::mouseClick(panel.mfaButton(), Qt::LeftButton);
    ASSERT_TRUE(test::saveForm(form(), {}));
    ASSERT_TRUE(submit(form(), QStringLiteral("123456")));
    ASSERT_TRUE(test::processUntil([&] { return !notices_.isEmpty(); }));

    const QStringList lines = logs.lines();
    ASSERT_FALSE(lines.isEmpty());
    for (const char *secret : { "JBSWY3DPEHPK3PXP", "123456" }) {
        for (const QString &line : lines + notices_) {
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
        }
    }
}

} // namespace
} // namespace rarade
