/*
 * Posts the sample decision through the session's API to a fake server, then checks what was
 * recorded or how a refusal surfaces. The route has to be registered before the call runs, since
 * the reply comes from it.
 */
#include "app/net/session/app_session.h"
#include "app/shell/program_entry.h"
#include "tests/support/json_reply.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

const QByteArray decisionPath = QByteArrayLiteral("/api/v1/sessions/review-1/decision");

// Against the fake office server, where the request is seen as it went over the wire.
class SampleReviewDecision : public test::PageTest { };

TEST_F(SampleReviewDecision, PostsTheUrgentSampleUnderAFreshKey)
{
    server_->route("POST", decisionPath, test::jsonReply("{}"));
    test::runToEnd(postSampleReviewDecision(session_->api()));
    test::runToEnd(postSampleReviewDecision(session_->api()));
    const std::vector<test::FakeRequest> sent = requestsTo(decisionPath, "POST");
    // Stops here on any other count, because the checks below index both requests.
    ASSERT_EQ(sent.size(), 2u);
    // Compared byte for byte, so the order of the fields counts as well as their values.
    EXPECT_EQ(sent[0].body,
        QByteArray(
            R"({"decision_priority":"urgent","decision":"تجريبي: تقديم المذكرة قبل الجلسة المقبلة."})"));
    const QRegularExpression key(QRegularExpression::anchoredPattern(u"[0-9a-f]{48}"_qs));
    // A missing header becomes an empty string, which fails the 48-digit pattern below.
    const QString first = QString::fromLatin1(sent[0].header("Idempotency-Key").value_or(QByteArray()));
    const QString second = QString::fromLatin1(sent[1].header("Idempotency-Key").value_or(QByteArray()));
    EXPECT_TRUE(key.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(key.match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);
}

TEST_F(SampleReviewDecision, ARefusedSampleFailsTheStart)
{
    server_->route("POST", decisionPath, test::jsonReply(R"({"detail":"Invalid decision"})", 422));
    // The 422 reply has to come out of the awaited call as an exception of any type.
    EXPECT_ANY_THROW(test::runToEnd(postSampleReviewDecision(session_->api())));
}

} // namespace
} // namespace rarade
