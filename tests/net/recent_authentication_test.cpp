// The recent password check: what the server's answer must hold to count, the platform owner
// without a request, and an answer that comes back to another token.
#include "app/net/session/recent_authentication.h"

#include "app/net/api/api_client.h"
#include "tests/net/session_fixture.h"

#include <nlohmann/json.hpp>

namespace rarade::test {
namespace {

const QByteArray statusPath = "/api/v1/auth/reauth-status";
const QByteArray mePath = "/api/v1/auth/me";

// SetUp registers the shared answers before a session exists, so signedIn only has to add the
// answer for the role it wants.
class RecentAuthenticationTest : public SessionTest {
protected:
    void SetUp() override
    {
        serveIdentity();
        serveResumed();
    }
    // The principal is served before the restore starts, so the restore finds the role already
    // there. It is run to its end, so the caller gets a settled session.
    AppSession &signedIn(const char *role = "LAWYER")
    {
        const std::string principal
            = std::string(R"({"user":{"id":7,"role":")") + role + R"("},"permissions":[]})";
        serve("GET", mePath, 200, QByteArray::fromStdString(principal));
        AppSession &session = start(savedState());
        runToEnd(session.restore());
        return session;
    }
};

struct StatusCase {
    const char *name;
    int status;
    const char *body;
    bool recent;
};

// The margin is exclusive: 5 is refused while 5.5 and 6 count. Both fields must also have the
// right JSON type, so "6" and "true" sent as texts are refused.
TEST_F(RecentAuthenticationTest, CountsOnlyARecentConfirmationWithMoreThanFiveSecondsLeft)
{
    const StatusCase cases[] = {
        { "five seconds is the margin itself", 200, R"({"recent":true,"valid_for_seconds":5})", false },
        { "a fraction above the margin", 200, R"({"recent":true,"valid_for_seconds":5.5})", true },
        { "whole seconds above it", 200, R"({"recent":true,"valid_for_seconds":6})", true },
        { "seconds as text", 200, R"({"recent":true,"valid_for_seconds":"6"})", false },
        { "seconds null", 200, R"({"recent":true,"valid_for_seconds":null})", false },
        { "seconds absent", 200, R"({"recent":true})", false },
        { "not recent", 200, R"({"recent":false,"valid_for_seconds":600})", false },
        { "recent as text", 200, R"({"recent":"true","valid_for_seconds":600})", false },
        { "not an object", 200, R"([true])", false },
        { "a refusal", 403, R"({"detail":"forbidden"})", false },
    };
    AppSession &session = signedIn();
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one session, and refusals follow accepted answers, so a result carried
        // over from an earlier case would fail here.
        serve("GET", statusPath, c.status, c.body);
        EXPECT_EQ(runToEnd(hasRecentAuthentication(session)), c.recent);
    }
}

TEST_F(RecentAuthenticationTest, ThePlatformOwnerIsRecentWithoutAsking)
{
    AppSession &session = signedIn("PLATFORM_OWNER");
    // A request sent by mistake would get this failure, and the count below would show it.
    serve("GET", statusPath, 500, R"({"detail":"down"})");
    EXPECT_TRUE(runToEnd(hasRecentAuthentication(session)));
    EXPECT_EQ(count(statusPath), 0);
}

TEST_F(RecentAuthenticationTest, AnAnswerForATokenThatChangedMeanwhileIsNotRecent)
{
    AppSession &session = signedIn();
    FakeReply held;
    held.headers = { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") } };
    // Taken alone this answer would count, so the false result below comes from the changed token.
    held.body = R"({"recent":true,"valid_for_seconds":600})";
    held.holdUntilReleased = true;
    server_.route("GET", statusPath, held);
    auto outcome = watchBool(hasRecentAuthentication(session));
    // The request must reach the server before the token changes; otherwise it could go out under
    // the new token and there would be no mismatch to see.
    ASSERT_TRUE(arrived(statusPath, 1));
    session.api().setToken(QStringLiteral("tok-2"));
    server_.release(statusPath);
    ASSERT_TRUE(processUntil([&] { return outcome->done; }));
    EXPECT_FALSE(outcome->value);
}

} // namespace
} // namespace rarade::test
