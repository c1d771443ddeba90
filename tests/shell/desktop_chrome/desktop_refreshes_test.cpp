// What the desktop chrome keeps fresh by itself, on hand-driven time: the timers each role gets, the
// urgent deadlines read page by page (and cut off when a server never ends them), the header
// pictures and their version, and the owner's approvals repainted only when they changed.
#include "tests/shell/desktop_chrome/desktop_chrome_fixture.h"

#include <gtest/gtest.h>

#include <atomic>

namespace rarade::test {
namespace {

using std::chrono::seconds;

// A test sets the fake server's answers, opens the chrome with openAs() and then moves time_ by
// hand, so the chrome's timers stay still until time_.advance() reaches them. The answers still
// come from the server's own thread, which is why results are awaited with until() and not read
// straight after an advance.
class DesktopRefreshesTest : public DesktopChromeTest {
protected:
    void SetUp() override
    {
        DesktopChromeTest::SetUp();
        // One empty page with no more to follow is the default answer, so in a test that does not
        // set this route each deadline refresh ends after a single request and shows nothing.
        server_->route("GET", "/api/v1/case-deadlines", jsonReply(R"({"items":[],"has_more":false})"));
    }
    // The chrome of this user, its page ready.
    void openAs(const char *role, const char *names)
    {
        // The names are permissions separated by spaces. The sign-in comes before the shell opens
        // because the chrome's timers depend on who the user is when the page reports ready.
        signIn(officeUser(permissions(names), role));
        openShell();
    }
    // The number goes into both ids: deadline(4) has the id "4" and the case_id "c4". can_act is
    // included because urgentDeadlines() keeps it while the painted state leaves it out, so the
    // two are compared with different records.
    static Json deadline(int id)
    {
        return Json { { "id", std::to_string(id) }, { "case_id", "c" + std::to_string(id) },
            { "case_number", "12/2026" }, { "title", "Appeal" }, { "due_date", "2026-01-03" },
            { "days_remaining", 2 }, { "can_act", false } };
    }
    static FakeReply deadlines(std::initializer_list<int> ids, bool more = false)
    {
        // Starting from Json::array() keeps "items" a list when no ids are given; a default Json
        // would stay null.
        Json items = Json::array();
        for (int id : ids) {
            items.push_back(deadline(id));
        }
        return jsonReply(Json { { "items", items }, { "has_more", more } });
    }
    // Reads the newest painted state only, so at least one paint must have happened: back() on an
    // empty vector is undefined.
    Json shownDeadlines() const { return painted().back().at("urgentDeadlines"); }
};

// Who gets which timer: requests of each kind at "ready" and in the minute after a second "ready".
TEST_F(DesktopRefreshesTest, EachRoleGetsItsTimersAndASecondReadyReplacesThem)
{
    struct Row {
        const char *role;
        const char *permissions;
        bool deadlines;
        bool minuteTimer;
        bool approvalsTimer;
    };
    // Deadlines go by role and not by permission: the secretary holds cases.read like the lawyer,
    // and cases.write besides, yet gets none.
    const Row rows[] = {
        { "LAWYER", "cases.read", true, true, false },
        { "SECRETARY", "cases.read cases.write", false, true, false },
        { "OFFICE_OWNER", "cases.read", true, true, true },
        { "PLATFORM_OWNER", "platform.manage", false, false, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.role);
        // The previous row's window goes first, so that its timers do not add requests to this
        // row's counts; the rows share one server and one clock.
        window_.reset();
        // The server's log runs on through the rows, so each row counts from where it starts.
        // After the lawyer's row, for example, the log already holds that row's four header
        // requests.
        const size_t headers0 = asked("/api/v1/office/home-header");
        const size_t deadlines0 = asked("/api/v1/case-deadlines");
        const auto headers = [&] { return asked("/api/v1/office/home-header") - headers0; };
        const auto deadlines = [&] { return asked("/api/v1/case-deadlines") - deadlines0; };
        const auto settled = [&] { return quiet(); };
        openAs(row.role, row.permissions);
        // The later expectations are multiples of this: 1, 2, 3 and 4 header requests for a role
        // with the minute timer, and 0 throughout for the platform owner.
        const size_t atReady = row.minuteTimer ? 1 : 0;
        ASSERT_TRUE(until([&] { return headers() == atReady && settled(); }));
        EXPECT_EQ(deadlines(), row.deadlines ? 1u : 0u);
        post(R"({"action":"ready"})");
        ASSERT_TRUE(until([&] { return headers() == 2 * atReady && settled(); }));
        EXPECT_EQ(deadlines(), row.deadlines ? 2u : 0u);

        // Each owner's tick looks at the approvals; nobody else's timer does.
        const size_t approvals0 = asked("/api/v1/notifications");
        // Half a minute separates the two timers: the approvals tick has come and the minute's
        // tick has not. The next half minute brings the second approvals tick, hence approvals0 +
        // 2 below.
        time_.advance(seconds(30));
        settle();
        EXPECT_EQ(headers(), 2 * atReady) << "nothing of the minute's before its time";
        if (row.approvalsTimer) {
            EXPECT_TRUE(until([&] { return asked("/api/v1/notifications") > approvals0; }));
        }
        time_.advance(seconds(30));
        ASSERT_TRUE(until([&] { return headers() == 3 * atReady && settled(); }));
        EXPECT_EQ(deadlines(), row.deadlines ? 3u : 0u);
        if (row.approvalsTimer) {
            EXPECT_TRUE(until([&] { return asked("/api/v1/notifications") == approvals0 + 2; }));
        } else {
            EXPECT_EQ(asked("/api/v1/notifications"), approvals0);
        }
        time_.advance(seconds(60));
        ASSERT_TRUE(until([&] { return headers() == 4 * atReady && settled(); }));
        EXPECT_EQ(deadlines(), row.deadlines ? 4u : 0u) << "one tick a minute";
    }
}

TEST_F(DesktopRefreshesTest, DeadlinePagesAreReadUntilTheServerSaysNoMoreAndPaintedOnce)
{
    server_->route("GET", "/api/v1/case-deadlines", [](const FakeRequest &request) {
        const QStringList items = DesktopChromeTest::query(request);
        // contains() compares whole items, so "page=1" is not matched by "page_size=100". The
        // three pages hold 2, 1 and 1 records, which makes four deadlines from three requests.
        const int page = items.contains(u"page=1"_qs) ? 1 : items.contains(u"page=2"_qs) ? 2 : 3;
        return page == 1 ? deadlines({ 1, 2 }, true) : page == 2 ? deadlines({ 3 }, true) : deadlines({ 4 });
    });
    openAs("LAWYER", "cases.read");
    ASSERT_TRUE(until([&] { return asked("/api/v1/case-deadlines") == 3; }));
    ASSERT_TRUE(until([&] { return quiet(); }));
    // From here on this list hides the fixture's counter of the same name. Its entries are
    // compared as ordered lists, so the order of the query items counts as well as their values.
    const std::vector<QStringList> asked = queries("/api/v1/case-deadlines");
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(asked[page],
            (QStringList { u"urgent=true"_qs, u"page_size=100"_qs, u"page=%1"_qs.arg(page + 1) }));
    }
    const std::vector<Json> states = painted();
    // Counting the states that hold deadlines shows that the pages are gathered first and painted
    // together; painting page by page would give three such states.
    const auto withDeadlines = std::count_if(
        states.begin(), states.end(), [](const Json &state) { return !state.at("urgentDeadlines").empty(); });
    EXPECT_EQ(withDeadlines, 1);
    EXPECT_EQ(shownDeadlines().size(), 4u);
    // The painted record has no can_act, although the server sent it.
    EXPECT_EQ(shownDeadlines().at(3),
        (Json { { "id", "4" }, { "case_id", "c4" }, { "case_number", "12/2026" }, { "title", "Appeal" },
            { "due_date", "2026-01-03" }, { "days_remaining", 2 } }));
}

// A failed refresh: what it does to the deadlines shown.
TEST_F(DesktopRefreshesTest, ANotFoundEmptiesTheDeadlinesShownAndOtherFailuresKeepThem)
{
    struct Row {
        const char *name;
        bool loaded;
        int status;
        bool paints;
        size_t shownAfter;
    };
    // A 404 means there are no deadlines to show, so it clears them, and it paints only if that
    // changes something: with none shown before, there is no paint. A 500 says nothing about the
    // deadlines, so the two already shown stay.
    const Row rows[] = {
        { "not found, none shown", false, 404, false, 0 },
        { "not found, some shown", true, 404, true, 0 },
        { "server fault, some shown", true, 500, false, 2 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        window_.reset();
        server_->route("GET", "/api/v1/case-deadlines", row.loaded ? deadlines({ 1, 2 }) : deadlines({}));
        openAs("LAWYER", "cases.read");
        ASSERT_TRUE(until([&] { return asked("/api/v1/office/home-header") > 0; }));
        ASSERT_TRUE(until([&] { return quiet(); }));
        ASSERT_EQ(chrome().refreshes().urgentDeadlines().size(), row.loaded ? 2u : 0u);
        // The failing answer is set only after the first read has ended, and the counters are
        // taken after that, so whatever they gain comes from the tick alone.
        server_->route("GET", "/api/v1/case-deadlines", jsonReply(R"({"detail":"no"})", row.status));
        const int before = paints();
        const size_t requests = asked("/api/v1/case-deadlines");
        time_.advance(seconds(60));
        ASSERT_TRUE(until([&] { return asked("/api/v1/case-deadlines") == requests + 1; }));
        ASSERT_TRUE(until([&] { return quiet(); }));
        settle();
        EXPECT_EQ(paints() > before, row.paints);
        EXPECT_EQ(chrome().refreshes().urgentDeadlines().size(), row.shownAfter);
        // Without a new paint the last painted state is still the one from before the tick, which
        // in the 500 row holds two deadlines.
        if (row.paints) {
            EXPECT_TRUE(shownDeadlines().empty());
        }
    }
}

TEST_F(DesktopRefreshesTest, ATickWhileAReadIsHeldSendsNothingOfItsKind)
{
    openAs("LAWYER", "cases.read");
    ASSERT_TRUE(until([&] { return asked("/api/v1/office/home-header") == 1 && quiet(); }));
    FakeReply held = deadlines({ 1 });
    // A held reply leaves its request under way, so the chrome is still waiting for both reads
    // when the next minute comes.
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/case-deadlines", held);
    FakeReply heldHeader = jsonReply(R"({"version":0})");
    heldHeader.holdUntilReleased = true;
    server_->route("GET", "/api/v1/office/home-header", heldHeader);
    time_.advance(seconds(60));
    ASSERT_TRUE(until(
        [&] { return asked("/api/v1/case-deadlines") == 2 && asked("/api/v1/office/home-header") == 2; }));
    // The first tick made the second request of each kind. This second tick finds both reads
    // unfinished and must leave the counts at 2.
    time_.advance(seconds(60));
    settle();
    EXPECT_EQ(asked("/api/v1/case-deadlines"), 2u);
    EXPECT_EQ(asked("/api/v1/office/home-header"), 2u);

    server_->releaseAll();
    // The held read is still used once it is released: its one deadline arrives, and quiet() shows
    // that neither kind is marked as busy any longer.
    ASSERT_TRUE(until([&] { return chrome().refreshes().urgentDeadlines().size() == 1 && quiet(); }));
    // Answers that are not held replace the held ones, so the third requests can finish and the
    // tick proves that skipping one did not stop the timer.
    server_->route("GET", "/api/v1/case-deadlines", deadlines({ 1 }));
    server_->route("GET", "/api/v1/office/home-header", jsonReply(R"({"version":0})"));
    time_.advance(seconds(60));
    EXPECT_TRUE(until(
        [&] { return asked("/api/v1/case-deadlines") == 3 && asked("/api/v1/office/home-header") == 3; }));
}

// The fault: a server that always has more (one that ignores "page") was read for ever, holding the
// refresh so that the deadlines never refreshed again.
TEST_F(DesktopRefreshesTest, AServerThatNeverEndsTheListIsCutOffAndTheNextTickReadsAgain)
{
    server_->route("GET", "/api/v1/case-deadlines", deadlines({ 1 }));
    openAs("LAWYER", "cases.read");
    ASSERT_TRUE(until([&] { return chrome().refreshes().urgentDeadlines().size() == 1 && quiet(); }));
    // The same answer comes for every page number and always promises more, so nothing in the
    // answers themselves would end the reading.
    server_->route("GET", "/api/v1/case-deadlines", deadlines({ 7, 8 }, true));
    const size_t before = asked("/api/v1/case-deadlines");
    const int paintsBefore = paints();
    time_.advance(seconds(60));
    // The limit is raised from the default ten seconds because this one refresh sends a long run
    // of page requests, one after another, in real time.
    ASSERT_TRUE(until([&] { return quiet(); }, seconds(60)));
    EXPECT_EQ(asked("/api/v1/case-deadlines"), before + DesktopRefreshes::deadlinePageLimit);
    // Item 2 of the query is the page, after "urgent" and "page_size". Pages start at 1, so ending
    // at page 100 means a hundred requests.
    EXPECT_EQ(queries("/api/v1/case-deadlines").back().at(2), u"page=100"_qs);
    // A list that was cut off is dropped whole: the deadline from before stays, no 7 or 8 gets in,
    // and nothing is repainted.
    EXPECT_EQ(chrome().refreshes().urgentDeadlines(), Json::array({ deadline(1) }));
    EXPECT_EQ(paints(), paintsBefore);

    ASSERT_TRUE(until([&] { return quiet(); }));
    server_->route("GET", "/api/v1/case-deadlines", deadlines({ 9 }));
    time_.advance(seconds(60));
    // Getting here needs the cut-off read to have cleared its busy mark, since a tick sends
    // nothing while a read of its kind is under way.
    ASSERT_TRUE(
        until([&] { return chrome().refreshes().urgentDeadlines() == Json::array({ deadline(9) }); }));
    EXPECT_EQ(shownDeadlines().at(0).value("id", ""), "9");
}

TEST_F(DesktopRefreshesTest, APageWithoutRecordsEndsTheListAsNoMoreWould)
{
    // Page 2 is empty but still says that more follows. The empty page wins, so the list ends
    // after two requests with its one record.
    server_->route("GET", "/api/v1/case-deadlines", [](const FakeRequest &request) {
        return DesktopChromeTest::query(request).contains(u"page=1"_qs) ? deadlines({ 1 }, true)
                                                                        : deadlines({}, true);
    });
    openAs("LAWYER", "cases.read");
    ASSERT_TRUE(until([&] { return chrome().refreshes().urgentDeadlines().size() == 1; }));
    EXPECT_EQ(asked("/api/v1/case-deadlines"), 2u);
}

TEST_F(DesktopRefreshesTest, HeaderPicturesComeFromThePlatformThenTheOfficeWhoseVersionIsKept)
{
    // Neither text is a real image and neither answer names a type, yet png and jpeg are expected
    // below: the type goes with the source of the picture and not with its bytes.
    const QByteArray platform = "platform-png";
    const QByteArray office = "office-jpeg";
    server_->route("GET", "/api/v1/platform/home-header",
        jsonReply(Json { { "image_base64", platform.toBase64().toStdString() } }));
    // The version is cut to a whole number and not rounded: 7.9 becomes 7, which is also what
    // later requests send.
    server_->route("GET", "/api/v1/office/home-header",
        jsonReply(Json { { "image_base64", office.toBase64().toStdString() }, { "version", 7.9 } }));
    openAs("LAWYER", "cases.read");
    ASSERT_TRUE(until([&] { return chrome().refreshes().headerVersion() == 7 && quiet(); }));
    const QStringList headers = record().scriptsStarting(u"raradeAsset(\"header\""_qs);
    ASSERT_EQ(headers.size(), 3);
    EXPECT_EQ(headers[1],
        u"raradeAsset(\"header\",\"image/png\",\"%1\",true);"_qs.arg(
            QString::fromLatin1(platform.toBase64())));
    EXPECT_EQ(headers[2],
        u"raradeAsset(\"header\",\"image/jpeg\",\"%1\",true);"_qs.arg(
            QString::fromLatin1(office.toBase64())));
    EXPECT_EQ(queries("/api/v1/office/home-header").back(), QStringList { u"version=0"_qs });

    // This answer names version 9 but brings no picture. Keeping 7 matters because the version
    // tells the server which picture the chrome holds.
    server_->route("GET", "/api/v1/office/home-header", jsonReply(R"({"version":9})"));
    time_.advance(seconds(60));
    ASSERT_TRUE(until([&] { return asked("/api/v1/office/home-header") == 2 && quiet(); }));
    EXPECT_EQ(queries("/api/v1/office/home-header").back(), QStringList { u"version=7"_qs });
    // A second tick is needed because a request shows only what earlier answers left behind: the
    // first tick's query was sent before version 9 was received.
    time_.advance(seconds(60));
    ASSERT_TRUE(until([&] { return asked("/api/v1/office/home-header") == 3; }));
    EXPECT_EQ(queries("/api/v1/office/home-header").back(), QStringList { u"version=7"_qs })
        << "an answer without a picture leaves the version";
    EXPECT_EQ(record().scriptsStarting(u"raradeAsset(\"header\""_qs).size(), 3);
}

TEST_F(DesktopRefreshesTest, TheOwnersApprovalsRepaintOnTheHomeOnlyWhenTheyOrTheWaitingDevicesChanged)
{
    // The minute's deadline refresh paints nothing.
    server_->route("GET", "/api/v1/case-deadlines", jsonReply("{}", 404));
    server_->route("GET", "/api/v1/notifications", jsonReply(R"([{"id":"n1","body":"Register Salim"}])"));
    server_->route("GET", "/api/v1/devices/pending-total", jsonReply(R"({"pending_devices":1})"));
    openAs("OFFICE_OWNER", "cases.read devices.read devices.manage");
    ASSERT_TRUE(until([&] { return asked("/api/v1/devices/pending-total") == 1 && quiet(); }));
    ASSERT_EQ(painted().back().at("pendingDeviceCount"), 1);
    // Runs one approvals tick and returns how many paints it caused. quiet() covers only the
    // deadlines and the header, so the two request counts are awaited as well, and settle() lets a
    // paint follow the last answer.
    const auto tick = [this] {
        const size_t approvals = asked("/api/v1/notifications");
        const size_t devices = asked("/api/v1/devices/pending-total");
        const int before = paints();
        time_.advance(seconds(30));
        EXPECT_TRUE(until([&] {
            return asked("/api/v1/notifications") == approvals + 1
                && asked("/api/v1/devices/pending-total") == devices + 1 && quiet();
        }));
        settle();
        return paints() - before;
    };
    EXPECT_EQ(tick(), 0) << "nothing changed";
    server_->route("GET", "/api/v1/notifications",
        jsonReply(R"([{"id":"n2","body":"Register Aisha"},{"id":"n1","body":"Register Salim"}])"));
    EXPECT_EQ(tick(), 1) << "a new approval";
    EXPECT_EQ(painted().back().at("approvals").size(), 2u);
    // The approvals stay as they were, so the one paint expected here can come only from the count
    // going from 1 to 3.
    server_->route("GET", "/api/v1/devices/pending-total", jsonReply(R"({"pending_devices":3})"));
    EXPECT_EQ(tick(), 1) << "another count of waiting devices";
    EXPECT_EQ(painted().back().at("pendingDeviceCount"), 3);

    navigate(u"cases"_qs);
    ASSERT_EQ(chrome().config().selected, u"cases"_qs);
    // The count changes again to 4, so a tick that still asked while another page is selected
    // would have a reason to repaint.
    server_->route("GET", "/api/v1/devices/pending-total", jsonReply(R"({"pending_devices":4})"));
    const size_t approvals = asked("/api/v1/notifications");
    const int before = paints();
    time_.advance(seconds(30));
    settle();
    EXPECT_EQ(asked("/api/v1/notifications"), approvals) << "away from the home nothing is asked";
    EXPECT_EQ(paints(), before);
}

} // namespace
} // namespace rarade::test
