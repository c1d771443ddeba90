/*
 * Drives ConnectionObservations through losses and returns on a clock that moves only when a test
 * advances it. The fixture's outage() notes a loss, moves time, notes a return and then turns the
 * event loop until the report has ended. The poster coroutine stores events in a shared Posts,
 * which the tests read back. The scope and the replay counter live in the fixture too, so a test
 * can change the office or drop the token between two calls.
 */
#include "app/net/api/api_failure.h"
#include "app/net/api/connection_observations.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>

// Loss and return reports on hand-driven time, with a poster that records (or refuses) the events.
namespace rarade::test {
namespace {

using namespace std::chrono_literals;
using Scope = ConnectionObservations::Scope;

struct Posts {
    std::vector<Json> events;
    int refuse = 0; // refuse the next n posts
};

// Stores the event before it looks at the refusal count, so a refused post still shows up in
// events: with refuse at 1 the first call is recorded and throws, the second is recorded and
// answers. The shared pointer comes by value and lives in the coroutine frame.
Task<Json> record(std::shared_ptr<Posts> posts, Json body)
{
    posts->events.push_back(body);
    if (posts->refuse > 0) {
        --posts->refuse;
        throw ApiFailure(QStringLiteral("offline"), { .messageKey = QStringLiteral("offline") });
    }
    co_return Json::object();
}

class ConnectionObservationsTest : public ::testing::Test {
protected:
    // A loss noted now and a return after outage.
    void outage(std::chrono::milliseconds length)
    {
        observations.observeLoss(u"/cases");
        time_.advance(length);
        observations.observeReturn(u"/tasks");
        // The posts run as coroutines, so events is complete only once reporting() turns false.
        processUntil([this] { return !observations.reporting(); });
    }
    std::vector<QString> codes() const
    {
        std::vector<QString> out;
        for (const auto &event : posts_->events) {
            out.push_back(json::text(event, "event_code").value_or(QString()));
        }
        return out;
    }

    ManualTime time_;
    std::shared_ptr<Posts> posts_ = std::make_shared<Posts>();
    Scope scope_ { QStringLiteral("https://office.example"), QStringLiteral("12345"), QStringLiteral("tok") };
    int replays_ = 0;
    // Declared last: its initializer uses time_ and posts_, and it is destroyed before the members
    // its callbacks reach.
    ConnectionObservations observations { time_, [this] { return scope_; },
        [posts = posts_](Json body) { return record(posts, std::move(body)); }, [this] { ++replays_; } };
};

TEST_F(ConnectionObservationsTest, DurationIsReportedUpTo600000MsAndEmptyBeyondOrBelowZero)
{
    const struct {
        std::chrono::milliseconds outage;
        const char *restoredMetrics;
    } cases[] = {
        { 90s, R"({"duration_ms":90000})" },
        { 0ms, R"({"duration_ms":0})" },
        { 1500ms, R"({"duration_ms":1500})" },
        { 600'000ms, R"({"duration_ms":600000})" },
        { 600'001ms, "{}" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.outage.count());
        posts_->events.clear();
        time_.advance(61s); // past the report limit of the previous case
        outage(c.outage);
        ASSERT_EQ(posts_->events.size(), 2u);
        EXPECT_EQ(codes(),
            (std::vector<QString> {
                QStringLiteral("CONNECTION_LOST"), QStringLiteral("CONNECTION_RESTORED") }));
        EXPECT_EQ(json::compact(*json::find(posts_->events[0], "metrics")), QByteArray("{}"));
        EXPECT_EQ(json::compact(*json::find(posts_->events[1], "metrics")), QByteArray(c.restoredMetrics));
        // Both events of one outage carry the same id, which ties the pair together.
        EXPECT_EQ(
            json::text(posts_->events[0], "correlation_id"), json::text(posts_->events[1], "correlation_id"));
    }
}

TEST_F(ConnectionObservationsTest, OneReportAMinuteTheUploadReplayStartsOnEveryReturn)
{
    outage(10s);
    EXPECT_EQ(posts_->events.size(), 2u);
    outage(30s); // ends 30 s after the report started
    EXPECT_EQ(posts_->events.size(), 2u);
    EXPECT_FALSE(observations.lostAt());
    // The first report starts at 10 s, so the second outage ends at 40 s and this one at 69.999 s.
    // One more millisecond makes exactly 60 s, which is already enough.
    outage(29'999ms); // 59.999 s after
    EXPECT_EQ(posts_->events.size(), 2u);
    time_.advance(1ms);
    outage(0ms); // 60 s after
    EXPECT_EQ(posts_->events.size(), 4u);
    // Four returns gave two reports but four replays: the minute limit does not hold back the
    // upload replay.
    EXPECT_EQ(replays_, 4);
}

TEST_F(ConnectionObservationsTest, AFailedLossReportSendsNoReturnAndTheNextMayFollow60SecondsLater)
{
    posts_->refuse = 1;
    outage(5s);
    EXPECT_EQ(codes(), std::vector<QString> { QStringLiteral("CONNECTION_LOST") });
    EXPECT_FALSE(observations.reporting());
    // The refused attempt counts for the limit as well: this return comes 59 s after it, the next
    // one 60 s after.
    outage(59s);
    EXPECT_EQ(posts_->events.size(), 1u);
    outage(1s);
    EXPECT_EQ(posts_->events.size(), 3u);
}

TEST_F(ConnectionObservationsTest, UnobservedPathsAndRequestsWithoutTokenNoteNothing)
{
    for (const char16_t *path : { u"/auth/me", u"/technical-logs/events", u"/diagnostics/run" }) {
        observations.observeLoss(QStringView(path));
        EXPECT_FALSE(observations.lostAt());
    }
    observations.observeLoss(u"/cases");
    ASSERT_TRUE(observations.lostAt());
    observations.observeReturn(u"/auth/me");
    EXPECT_TRUE(observations.lostAt());
    scope_.token.reset();
    observations.observeReturn(u"/cases");
    EXPECT_TRUE(observations.lostAt());
    observations.clear();
    observations.observeLoss(u"/cases");
    EXPECT_FALSE(observations.lostAt());
    EXPECT_TRUE(posts_->events.empty());
}

TEST_F(ConnectionObservationsTest, TheFirstFailureDatesTheOutageAndAnotherScopeDropsIt)
{
    observations.observeLoss(u"/cases");
    const auto first = observations.lostAt();
    time_.advance(5s);
    observations.observeLoss(u"/tasks");
    EXPECT_EQ(observations.lostAt(), first);
    // The return now belongs to another office, so the outage is dropped without a report, while
    // the replay still runs once.
    scope_.office = QStringLiteral("54321");
    observations.observeReturn(u"/cases");
    processUntil([] { return false; }, 10ms);
    EXPECT_FALSE(observations.lostAt());
    EXPECT_TRUE(posts_->events.empty());
    EXPECT_EQ(replays_, 1);
}

} // namespace
} // namespace rarade::test
