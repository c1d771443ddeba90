// The published design host: which answers it takes, the 30 s poll on the page's timers, the busy
// guard, no principal and an outer scope, the hand-over to readers and the release of the model
// it replaced.
#include "app/dashboard/design/published_design_host.h"

#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "tests/dashboard/design/design_scope_test_support.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QVBoxLayout>

namespace rarade::test {
namespace {

// Routing, counting and releasing all use this one path; a different spelling in one of them would
// miss the host's requests.
const QByteArray publishedPath = "/api/v1/platform/developer-design/published";

// The ids differ by their number and every panel is well formed, so an answer built from this list
// can only be refused for its length or for what is wrapped around it.
Json panels(int count)
{
    Json list = Json::array();
    for (int at = 0; at < count; ++at) {
        list.push_back(Json::object({ { "id", "custom-" + std::to_string(at) }, { "title", "Panel" },
            { "width", 3 }, { "height", 190 }, { "visible", true } }));
    }
    return list;
}

// The version is Json and not an int, so that text, a real number or null can be sent in its
// place.
Json answer(Json version, Json design)
{
    return Json::object({ { "version", std::move(version) }, { "design", std::move(design) } });
}

Json designOf(int count)
{
    return Json::object({ { "panels", panels(count) } });
}

class PublishedDesignHostTest : public PageTest {
protected:
    // Has to be called before the fetch it should answer. With hold set, the reply stays open
    // until the server releases the path, which keeps the host busy for as long as a test needs.
    void publish(const Json &body, bool hold = false)
    {
        FakeReply reply = jsonReply(body);
        reply.holdUntilReleased = hold;
        server_->route("GET", publishedPath, reply);
    }
    // Opens the host around a reader and lets the first fetch end.
    PublishedDesignHost &openHost()
    {
        // The first fetch goes out on opening, without a tick, so the route must be in place by
        // now.
        PublishedDesignHost &host = open<PublishedDesignHost>();
        reader_ = new CountingReader;
        host.setChild(reader_);
        settle(host);
        return host;
    }
    void settle(PublishedDesignHost &host)
    {
        EXPECT_TRUE(processUntil([&host] { return !host.source().busy(); }));
    }
    // Moves the test clock by one poll interval and waits for the fetch this starts. When the tick
    // sends nothing the host is not busy and the wait ends at once.
    void tick(PublishedDesignHost &host)
    {
        time_.advance(published_design::pollInterval);
        settle(host);
    }
    int fetches() const { return server_->requestCount(publishedPath); }

    CountingReader *reader_ = nullptr;
};

TEST_F(PublishedDesignHostTest, OnlyAnIntegerVersionWithAListOfAtMost24PanelsIsTaken)
{
    struct Row {
        const char *name;
        Json body;
        bool taken;
    };
    // Every refused row breaks one condition and keeps the rest valid. 3.0 is refused although it
    // equals 3, because nlohmann::json stores it as a floating-point number. 24 and 25 panels mark
    // the two sides of the limit, and an empty list still counts as a design.
    const Row rows[] = {
        { "version 0", answer(0, designOf(1)), false },
        { "version as text", answer("3", designOf(1)), false },
        { "version as a real number", answer(3.0, designOf(1)), false },
        { "no version", Json::object({ { "design", designOf(1) } }), false },
        { "design no object", answer(3, panels(1)), false },
        { "design null", answer(3, nullptr), false },
        { "panels no list", answer(3, Json::object({ { "panels", Json::object() } })), false },
        { "25 panels", answer(3, designOf(25)), false },
        { "24 panels", answer(3, designOf(24)), true },
        { "no panels at all", answer(3, Json::object({ { "panels", Json::array() } })), true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        publish(row.body);
        PublishedDesignHost &host = openHost();
        DeveloperDesign *design = host.source().design();
        // Holds for refused rows too: the reader then finds no design, just as the source has
        // none.
        EXPECT_EQ(DesignScope::of(reader_), design);
        if (row.taken) {
            ASSERT_TRUE(design);
            EXPECT_TRUE(design->published());
            EXPECT_FALSE(design->dirty());
            EXPECT_EQ(design->design(), row.body.at("design"));
            // Both rows that are taken carry version 3.
            EXPECT_EQ(host.source().version(), 3);
        } else {
            EXPECT_EQ(design, nullptr);
            // 0 stands for nothing taken yet, and the first row shows that an answer cannot carry
            // it.
            EXPECT_EQ(host.source().version(), 0);
        }
        // Each row needs a host of its own. One that had taken version 3 from the 24 panels would
        // pass over the last row, which is version 3 as well.
        closePage();
    }
}

TEST_F(PublishedDesignHostTest, FailuresAreSwallowedAndTheNextTickTriesAgain)
{
    server_->route("GET", publishedPath, jsonReply(R"({"detail":"down"})", 503));
    PublishedDesignHost &host = openHost();
    EXPECT_EQ(host.source().design(), nullptr);
    // The 503 must not reach the user as a notice.
    EXPECT_TRUE(notices_.isEmpty());
    publish(answer(1, designOf(2)));
    tick(host);
    ASSERT_TRUE(host.source().design());
    // The failed fetch and the one from the tick: nothing was retried in between.
    EXPECT_EQ(fetches(), 2);
}

TEST_F(PublishedDesignHostTest, OnlyAHigherVersionReplacesTheDesignAndReadersRebuildWithIt)
{
    publish(answer(5, designOf(1)));
    PublishedDesignHost &host = openHost();
    QPointer<DeveloperDesign> first = host.source().design();
    ASSERT_TRUE(first);
    EXPECT_EQ(reader_->seen, first);
    const int builds = reader_->builds;

    // The same version, a lower one, a withdrawn one: the design shown stays.
    for (const Json &body : { answer(5, designOf(2)), answer(2, designOf(2)), answer(nullptr, nullptr) }) {
        publish(body);
        tick(host);
        EXPECT_EQ(host.source().design(), first.data());
        EXPECT_EQ(host.source().version(), 5);
    }
    // Readers are not rebuilt by a poll that brings nothing new.
    EXPECT_EQ(reader_->builds, builds);

    publish(answer(6, designOf(3)));
    tick(host);
    DeveloperDesign *second = host.source().design();
    ASSERT_NE(second, first.data());
    EXPECT_EQ(second->panels().size(), 3u);
    EXPECT_EQ(reader_->seen, second);
    EXPECT_EQ(reader_->builds, builds + 1);
    // The reader rebuilt while the model before still lived; it goes once the loop turns.
    EXPECT_TRUE(reader_->previousAlive);
    EXPECT_TRUE(processUntil([&first] { return first.isNull(); }));
    // One fetch on opening, three for the answers passed over and one for version 6.
    EXPECT_EQ(fetches(), 5);
}

TEST_F(PublishedDesignHostTest, ATickWhileAFetchIsHeldSendsNothing)
{
    publish(answer(1, designOf(1)), true);
    // Opened directly, as openHost() would wait for the held fetch to end.
    PublishedDesignHost &host = open<PublishedDesignHost>();
    ASSERT_TRUE(processUntil([this] { return fetches() == 1; }));
    ASSERT_TRUE(host.source().busy());
    // The clock is moved by hand because tick() would wait for the host to stop being busy, and
    // that needs the release below.
    time_.advance(published_design::pollInterval);
    EXPECT_TRUE(host.source().busy());
    server_->release(publishedPath);
    settle(host);
    // The tick that fell into the held fetch is dropped and not made up for afterwards. The next
    // one polls as usual.
    EXPECT_EQ(fetches(), 1);
    ASSERT_TRUE(host.source().design());

    publish(answer(2, designOf(1)));
    tick(host);
    EXPECT_EQ(fetches(), 2);
    EXPECT_EQ(host.source().version(), 2);
}

TEST_F(PublishedDesignHostTest, WithoutAPrincipalNothingIsSentButTheTimerGoesOn)
{
    // A valid answer is ready, so the missing design below can only come from the missing
    // principal.
    publish(answer(1, designOf(1)));
    server_->route("POST", "/api/v1/auth/logout", jsonReply("{}"));
    runToEnd(session_->logout());
    ASSERT_FALSE(session_->principal());
    PublishedDesignHost &host = openHost();
    for (int ticks = 0; ticks < 3; ++ticks) {
        tick(host);
        // Exactly one timer after each tick: it is armed again although nothing was sent, and
        // timers do not pile up.
        EXPECT_EQ(time_.pendingTimers(), 1);
    }
    EXPECT_EQ(fetches(), 0);
    EXPECT_EQ(host.source().design(), nullptr);
}

TEST_F(PublishedDesignHostTest, UnderAnOuterScopeItNeverFetchesNorHandsDownADesign)
{
    publish(answer(1, designOf(1)));
    DeveloperDesign outerDesign;
    auto *outer = new DesignScope(&outerDesign, nullptr);
    // Built by hand, because the host has to stand inside another scope when it is shown.
    auto *host = new PublishedDesignHost(context());
    auto *reader = new CountingReader;
    host->setChild(reader);
    outer->setChild(host);
    // Declared after outerDesign and so destroyed before it: the widgets go while the design they
    // point to still lives.
    auto window = std::make_unique<QWidget>();
    (new QVBoxLayout(window.get()))->addWidget(outer);
    window->show();
    time_.advance(published_design::pollInterval * 3);
    EXPECT_FALSE(host->source().busy());
    // The host does not even arm its timer here, so moving the clock by three intervals has
    // nothing to set off.
    EXPECT_EQ(time_.pendingTimers(), 0);
    EXPECT_EQ(fetches(), 0);
    EXPECT_EQ(reader->seen, &outerDesign);
}

TEST_F(PublishedDesignHostTest, ClosingCancelsTheTimerAndReleasesTheModel)
{
    publish(answer(1, designOf(1)));
    PublishedDesignHost &host = openHost();
    QPointer<DeveloperDesign> design = host.source().design();
    ASSERT_TRUE(design);
    // Makes sure there is a timer to cancel, or the zero after closing would prove nothing.
    ASSERT_EQ(time_.pendingTimers(), 1);
    closePage();
    EXPECT_TRUE(design.isNull());
    EXPECT_EQ(time_.pendingTimers(), 0);
}

} // namespace
} // namespace rarade::test
