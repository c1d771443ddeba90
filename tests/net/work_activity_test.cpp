// Work activity: which activity counts, how often it is reported, the pause after a failed report and
// the 600 s active window; against the fake office server with hand-driven time.
#include "app/net/session/work_activity_client.h"

#include "app/net/api/api_client.h"
#include "tests/net/session_fixture.h"

#include <nlohmann/json.hpp>

namespace rarade::test {
namespace {

using namespace std::chrono_literals;

// Drives a WorkActivityClient through record() calls and checks what reaches the fake server, what
// active() says and how many changed signals come out. The fixture serves the sign-in routes,
// signedIn() builds the client on a restored or unrestored session, and the tests then move time_
// by hand, so the limits can be checked to the second. The server's request count is the evidence
// for reporting, while notified_ counts the signals of one client after another.
const QByteArray activityPath = "/api/v1/office/activity";

class WorkActivityTest : public SessionTest {
protected:
    // The routes must stand before signedIn() restores the session. A test that needs another
    // answer serves the same path again. The principal here has id 7, which the last test replaces
    // with 8.
    void SetUp() override
    {
        serveIdentity();
        serveResumed();
        serve("PUT", "/api/v1/continuity/host-capacity", 200, "{}");
        serve("GET", "/api/v1/auth/me", 200, R"({"user":{"id":7,"role":"LAWYER"},"permissions":[]})");
        serve("POST", activityPath, 200, "{}");
    }
    // With restore false the session holds its saved state but is not restored, which is the
    // signed-out case of the table below. The reference is good until the next call or TearDown,
    // since both replace or drop activity_.
    WorkActivityClient &signedIn(bool restore = true)
    {
        AppSession &session = start(savedState());
        if (restore) {
            runToEnd(session.restore());
        }
        // Both option slots get the same hand-driven time, so one advance() moves whatever the
        // client takes from either.
        activity_
            = std::make_unique<WorkActivityClient>(session, WorkActivityClient::Options { &time_, &time_ });
        QObject::connect(activity_.get(), &WorkActivityClient::changed, [this] { ++notified_; });
        return *activity_;
    }
    void TearDown() override
    {
        // The client was built on the session, so it is disposed and destroyed before the base
        // class tears down.
        if (activity_) {
            activity_->dispose();
        }
        activity_.reset();
        SessionTest::TearDown();
    }

    std::unique_ptr<WorkActivityClient> activity_;
    int notified_ = 0;
};

TEST_F(WorkActivityTest, TypingEveryFiveSecondsForTwoMinutesIsReportedFourOrFiveTimes)
{
    WorkActivityClient &activity = signedIn();
    // Records come at 0, 5, ... 120 s, 25 in all. With reports 30 s apart, those at 0, 30, 60, 90
    // and 120 s go out, which makes five; the lower bound leaves room for a slightly longer gap.
    for (int second = 0; second <= 120; second += 5) {
        runToEnd(activity.record(QStringLiteral("typing"), true));
        time_.advance(5s);
    }
    const int reports = count(activityPath);
    EXPECT_GE(reports, 4);
    EXPECT_LE(reports, 5);
    EXPECT_EQ(bodyOf(*last(activityPath)), (Json { { "kind", "typing" } }));
    // The signal marks the start of activity, not a report: 25 records without a quiet spell give
    // one.
    EXPECT_EQ(notified_, 1);
}

TEST_F(WorkActivityTest, OnlyGenuineActivityOfTheThreeKindsCounts)
{
    struct Case {
        const char *kind;
        bool genuine;
        bool signedIn;
        bool counts;
    };
    // The refused rows each break one condition: an unknown kind, a kind in the wrong case, input
    // that is not genuine, or no signed-in user.
    const Case cases[] = {
        { "typing", true, true, true },
        { "edit", true, true, true },
        { "navigation", true, true, true },
        { "scroll", true, true, false },
        { "Typing", true, true, false },
        { "typing", false, true, false },
        { "typing", true, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.genuine ? " genuine" : " not genuine")
            + (c.signedIn ? "" : " signed out"));
        WorkActivityClient &activity = signedIn(c.signedIn);
        // The fixture lives through the whole table, so the signal count starts again and requests
        // are compared as a difference from before the call.
        notified_ = 0;
        const int before = count(activityPath);
        runToEnd(activity.record(QString::fromLatin1(c.kind), c.genuine));
        EXPECT_EQ(count(activityPath) - before, c.counts ? 1 : 0);
        EXPECT_EQ(activity.active(), c.counts);
        EXPECT_EQ(notified_, c.counts ? 1 : 0);
    }
}

TEST_F(WorkActivityTest, AFailedReportPausesReportingForSixtySeconds)
{
    serve("POST", activityPath, 500, "{}");
    WorkActivityClient &activity = signedIn();
    runToEnd(activity.record(QStringLiteral("edit"), true));
    EXPECT_EQ(count(activityPath), 1);
    // The server accepts again from here on, so the silence at 30 s and 59 s can come only from
    // the client's own pause.
    serve("POST", activityPath, 200, "{}");
    time_.advance(30s);
    runToEnd(activity.record(QStringLiteral("edit"), true));
    // Now 59 s after the failure. The ordinary spacing would have let a report through by now, so
    // this tells the pause from the spacing.
    time_.advance(29s);
    runToEnd(activity.record(QStringLiteral("edit"), true));
    EXPECT_EQ(count(activityPath), 1);
    // At exactly 60 s the pause is over. It runs from the failure: had the records at 30 s and 59
    // s prolonged it, this one would be held back too.
    time_.advance(1s);
    runToEnd(activity.record(QStringLiteral("edit"), true));
    EXPECT_EQ(count(activityPath), 2);
    EXPECT_TRUE(activity.active());
}

TEST_F(WorkActivityTest, SixHundredQuietSecondsEndTheActiveSpell)
{
    WorkActivityClient &activity = signedIn();
    runToEnd(activity.record(QStringLiteral("navigation"), true));
    EXPECT_EQ(notified_, 1);
    time_.advance(599s);
    EXPECT_TRUE(activity.active());
    EXPECT_EQ(notified_, 1);
    // The window is closed at its far end: 599 s is still active, 600 s is not. The second signal
    // comes without another record() call.
    time_.advance(1s);
    EXPECT_FALSE(activity.active());
    EXPECT_EQ(notified_, 2);
    runToEnd(activity.record(QStringLiteral("typing"), true));
    EXPECT_TRUE(activity.active());
    EXPECT_EQ(notified_, 3);
    EXPECT_EQ(count(activityPath), 2);

    // The client is disposed in the middle of an active spell. Neither the end of that spell 600 s
    // later nor a new record may then signal or send.
    activity.dispose();
    time_.advance(600s);
    EXPECT_EQ(notified_, 3);
    runToEnd(activity.record(QStringLiteral("typing"), true));
    EXPECT_EQ(count(activityPath), 2);
}

TEST_F(WorkActivityTest, AReportAcceptedForAnotherUserDoesNotCount)
{
    FakeReply held;
    held.body = "{}";
    held.holdUntilReleased = true;
    server_.route("POST", activityPath, held);
    WorkActivityClient &activity = signedIn();
    // Watched rather than run to its end, because the task cannot finish while the reply is held.
    auto first = watch(activity.record(QStringLiteral("typing"), true));
    ASSERT_TRUE(arrived(activityPath, 1));
    // Activity while the report is on its way is noted, not reported.
    runToEnd(activity.record(QStringLiteral("typing"), true));
    EXPECT_EQ(count(activityPath), 1);
    // Another user's principal under the same token comes in meanwhile.
    serve("GET", "/api/v1/auth/me", 200, R"({"user":{"id":8,"role":"LAWYER"},"permissions":[]})");
    // Restoring reads the principal again, so the user changes from 7 to 8 while the first report
    // is still open.
    runToEnd(session_->restore());
    ASSERT_EQ(session_->userId(), QStringLiteral("8"));
    server_.releaseAll();
    ASSERT_TRUE(processUntil([&] { return first->done; }));
    serve("POST", activityPath, 200, "{}");
    // One second is far inside both the spacing after a success and the pause after a failure. The
    // next report goes out only if the late reply counted as neither.
    time_.advance(1s);
    runToEnd(activity.record(QStringLiteral("typing"), true));
    EXPECT_EQ(count(activityPath), 2);
    // That one counted: the next within 30 s is not sent.
    time_.advance(29s);
    runToEnd(activity.record(QStringLiteral("typing"), true));
    EXPECT_EQ(count(activityPath), 2);
}

} // namespace
} // namespace rarade::test
