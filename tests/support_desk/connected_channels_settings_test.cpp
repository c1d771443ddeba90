// The mailbox's settings screen: connecting an account through the provider's sign-in and watching
// until the server reports it, removing it, and the platform owner's OAuth client.
#include "tests/support_desk/connected_channels_test.h"

#include "app/net/demo/developer_preview_session.h"

namespace rarade {
namespace {

using test::connectedSettings;
using test::connectPath;
using test::disconnectedSettings;
using test::jsonReply;
using test::PasswordScript;
using test::processUntil;
using test::settingsPath;

// The text expected when the address check refuses the typed value, so no request may follow it.
const QString invalidAddress = QStringLiteral("Enter a valid office email address.");

// Builds on the shared mail page fixture: every test starts with a server that answers a connect
// request with a usable sign-in address, and steps through the watch by moving the fake time_
// forward, so nothing here waits for real seconds.
class ConnectedSettingsTest : public test::ConnectedChannelsTest {
protected:
    void SetUp() override
    {
        ConnectedChannelsTest::SetUp();
        // This is the successful hand-over. A test that needs another outcome routes the same path
        // again, which replaces this reply.
        server_->route(
            "POST", connectPath, jsonReply(R"({"authorization_url":"https://accounts.example.com/o?x=1"})"));
    }
    // The page with a connection handed to the browser and its watch started.
    ConnectedChannelsPage &watching(const QString &address)
    {
        ConnectedChannelsPage &page = openMail(true);
        connectWith(page, address);
        // The function returns a reference, so the fatal ASSERT macros, which return nothing,
        // cannot be used. A failure is recorded here and the calling test goes on with the page.
        EXPECT_TRUE(processUntil([&] { return page.controller().watching(); }));
        return page;
    }
    // Moves time on by one watch interval and waits until the check it started has been answered.
    void tick(ConnectedChannelsPage &page, size_t expectedReads)
    {
        // expectedReads is the total of settings reads since the test began, not the number this
        // tick adds. Both conditions are needed: the server counts a request before the page has
        // handled its answer. The comparison is >= because a successful check loads the settings
        // once more, which may already be counted.
        time_.advance(ConnectedChannelsController::watchInterval);
        EXPECT_TRUE(processUntil(
            [&] { return count(settingsPath) >= expectedReads && !page.controller().checking(); }));
    }
};

TEST_F(ConnectedSettingsTest, TheAddressIsCheckedBeforeAnyRequest)
{
    // The domain is 11 characters long, so the first two cases are 243 + 11 = 254 characters, the
    // longest address accepted, and 244 + 11 = 255, the first one refused.
    const QString domain = QStringLiteral("@example.om");
    const struct {
        QString typed;
        bool sent;
    } cases[] = {
        { QString(254 - domain.size(), QLatin1Char('a')) + domain, true },
        { QString(255 - domain.size(), QLatin1Char('a')) + domain, false },
        { QStringLiteral("  desk@example.om "), true },
        { QStringLiteral("desk@example"), false },
        { QStringLiteral("de sk@example.om"), false },
        { QStringLiteral("@example.om"), false },
        { QStringLiteral("desk@office@example.om"), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Requests add up over the cases, so each case measures its own by the difference.
        const size_t before = count(connectPath, "POST");
        ConnectedChannelsPage &page = openMail(true);
        connectWith(page, c.typed);
        if (c.sent) {
            ASSERT_TRUE(processUntil([&] { return page.controller().watching(); }));
            EXPECT_EQ(json::text(lastBody(connectPath, "POST"), "office_email"), c.typed.trimmed());
        } else {
            ASSERT_TRUE(processUntil([&] { return page.controller().error().has_value(); }));
            EXPECT_EQ(shownText(page, "mailError"), invalidAddress);
        }
        EXPECT_EQ(count(connectPath, "POST") - before, c.sent ? 1u : 0u);
        closePage();
    }
}

TEST_F(ConnectedSettingsTest, ConnectSendsTheAddressWithTheWritePermissionAndOpensTheSignIn)
{
    for (const bool write : { true, false }) {
        SCOPED_TRACE(write);
        // The permissions have to be in place before the page opens. The user without
        // messages.write can still connect, but the request then carries allow_send false.
        signIn(officeUser(
            write ? Json::array({ "messages.read", "messages.write" }) : Json::array({ "messages.read" })));
        ConnectedChannelsPage &page = openMail(true);
        page.button("connectAccount")->click();
        // The form opens with the office address filled in; the next line types another one, so
        // the body below proves that the typed value is sent.
        EXPECT_EQ(formText("office_email"), QStringLiteral("office@example.om"));
        fillForm({ { QStringLiteral("office_email"), QStringLiteral("desk@example.om") } });
        ASSERT_TRUE(processUntil([&] { return page.controller().watching(); }));
        // The whole body is compared, so an additional field would fail the test as well.
        EXPECT_EQ(json::compact(lastBody(connectPath, "POST")),
            write ? QByteArray(R"({"office_email":"desk@example.om","allow_send":true})")
                  : QByteArray(R"({"office_email":"desk@example.om","allow_send":false})"));
        // back() on an empty container is undefined, so the test stops here when nothing was
        // opened.
        ASSERT_FALSE(opened_.empty());
        EXPECT_EQ(opened_.back(), QUrl(QStringLiteral("https://accounts.example.com/o?x=1")));
        EXPECT_EQ(shownText(page, "mailInfo"),
            QStringLiteral("Approve access on Google. Connection status will refresh here automatically."));
        closePage();
    }
}

TEST_F(ConnectedSettingsTest, AFailedHandOverIsToldByWhetherGoogleIsConfigured)
{
    // The text follows google_configured alone, not the kind of failure: the same 500 gives either
    // message. A successful reply whose address is missing or not https counts as a failed
    // hand-over too.
    const struct {
        const char *name;
        bool configured;
        test::FakeReply reply;
    } cases[] = {
        { "refused, configured", true, jsonReply(R"({"code":"x"})", 500) },
        { "refused, not configured", false, jsonReply(R"({"code":"x"})", 500) },
        { "no address", true, jsonReply("{}") },
        { "an address that is not https", false,
            jsonReply(R"({"authorization_url":"http://accounts.example.com/o"})") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Json settings = disconnectedSettings();
        settings["google_configured"] = c.configured;
        // Served before the page opens, since its first load is where it learns whether Google is
        // configured.
        serveSettings(settings);
        server_->route("POST", connectPath, c.reply);
        ConnectedChannelsPage &page = openMail(true);
        connectWith(page, QStringLiteral("desk@example.om"));
        ASSERT_TRUE(processUntil([&] { return page.controller().error().has_value(); }));
        EXPECT_EQ(shownText(page, "mailError"),
            c.configured
                ? QStringLiteral("Could not open Google sign-in. Retry.")
                : QStringLiteral("Google connection awaits platform activation. No technical settings are "
                                 "required here."));
        EXPECT_FALSE(page.controller().watching());
        closePage();
    }
    // Checked once after all cases: none of them, including the plain http address, reached the
    // browser.
    EXPECT_TRUE(opened_.empty());
}

TEST_F(ConnectedSettingsTest, TheWatchAsksEveryFiveSecondsAndStopsSilentlyAfterTenMinutes)
{
    ConnectedChannelsPage &page = watching(QStringLiteral("desk@example.om"));
    size_t reads = count(settingsPath);
    // Four seconds fall just short of the interval and must send nothing; the fifth second
    // completes it and brings the first check.
    time_.advance(std::chrono::seconds(4));
    test::settleWidgets();
    EXPECT_EQ(count(settingsPath), reads);
    time_.advance(std::chrono::seconds(1));
    ASSERT_TRUE(
        processUntil([&] { return count(settingsPath) == reads + 1 && !page.controller().checking(); }));
    ++reads;
    // The server keeps reporting the old mailbox: 120 checks in all within the 600 s.
    for (int i = 1; i < 120; ++i) {
        tick(page, ++reads);
    }
    EXPECT_EQ(count(settingsPath), reads);
    EXPECT_TRUE(page.controller().watching());
    // The 120th check came at 120 x 5 = 600 s with the watch still on. Another minute would hold
    // 12 more checks, yet none is sent, the watch is over and no timer is left behind.
    time_.advance(std::chrono::seconds(60));
    test::settleWidgets();
    EXPECT_EQ(count(settingsPath), reads);
    EXPECT_FALSE(page.controller().watching());
    EXPECT_EQ(time_.pendingTimers(), 0);
    // Running out of time is not an error: the page keeps the hint it has shown since the
    // hand-over.
    EXPECT_FALSE(page.controller().error());
    EXPECT_EQ(shownText(page, "mailInfo"),
        QStringLiteral("Approve access on Google. Connection status will refresh here automatically."));
}

TEST_F(ConnectedSettingsTest, TheSameAddressSucceedsOnANewConnectionTimeAnotherAsSoonAsReported)
{
    // The connected settings with a later connection time, which is how a repeated sign-in to the
    // same mailbox can be told from the old connection.
    const Json renewed = [] {
        Json s = connectedSettings();
        s["gmail_connected_at"] = "2026-01-01T08:00:05Z";
        return s;
    }();
    const struct {
        const char *name;
        QString address;
        // What the server reports at the first and the second check.
        Json first, second;
        int succeedsAt; // the check that succeeds, 0: none
    } cases[] = {
        { "the same address, renewed", QStringLiteral("Office@Example.om"), connectedSettings(), renewed, 2 },
        { "the same address, unchanged", QStringLiteral("office@example.om"), connectedSettings(),
            connectedSettings(), 0 },
        { "another address", QStringLiteral("desk@example.om"),
            [] {
                Json s = connectedSettings();
                s["gmail_mailbox"] = "DESK@example.om";
                return s;
            }(),
            renewed, 1 },
        { "another address not reported", QStringLiteral("desk@example.om"), connectedSettings(),
            disconnectedSettings(), 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the old connection again, because the watch judges later answers
        // against what was there when it began.
        serveSettings(connectedSettings());
        ConnectedChannelsPage &page = watching(c.address);
        const size_t before = count(settingsPath);
        int succeeded = 0;
        for (int check = 1; check <= 2 && !succeeded; ++check) {
            serveSettings(check == 1 ? c.first : c.second);
            tick(page, before + size_t(check));
            // A success starts another load after the check. Waiting for it to finish keeps the
            // count of reads below exact: success at check 2 gives before + 2 + 1.
            ASSERT_TRUE(processUntil([&] { return !page.controller().busy(); }));
            if (!page.controller().watching()) {
                succeeded = check;
            }
        }
        EXPECT_EQ(succeeded, c.succeedsAt);
        if (succeeded) {
            EXPECT_EQ(shownText(page, "mailInfo"), QStringLiteral("Office email connected."));
            // The success loads the page again.
            EXPECT_EQ(count(settingsPath), before + size_t(succeeded) + 1);
        }
        closePage();
    }
}

TEST_F(ConnectedSettingsTest, TheWatchEndsAtTheNextTickAfterASignOutAndWhenThePageCloses)
{
    ConnectedChannelsPage &page = watching(QStringLiteral("desk@example.om"));
    const size_t reads = count(settingsPath);
    server_->route("POST", "/api/v1/auth/logout", jsonReply("{}"));
    try {
        test::runToEnd(session_->logout());
    } catch (const std::exception &) {
        // The sign-out clears the principal whatever the server says.
    }
    // The tick after the sign-out is the one that notices it: it ends the watch and sends no read.
    time_.advance(ConnectedChannelsController::watchInterval);
    test::settleWidgets();
    EXPECT_EQ(count(settingsPath), reads);
    EXPECT_FALSE(page.controller().watching());
    closePage();

    // The first half left the session signed out, so the second needs a new sign-in before it can
    // watch again.
    signIn(mailUser());
    watching(QStringLiteral("desk@example.om"));
    const size_t open = count(settingsPath);
    closePage();
    time_.advance(ConnectedChannelsController::watchInterval * 3);
    test::settleWidgets();
    EXPECT_EQ(count(settingsPath), open);
    EXPECT_EQ(time_.pendingTimers(), 0);
}

TEST_F(ConnectedSettingsTest, ATickIsSkippedWhileACheckRunsOrThePageIsBusy)
{
    ConnectedChannelsPage &page = watching(QStringLiteral("desk@example.om"));
    const size_t reads = count(settingsPath);
    test::FakeReply held = jsonReply(connectedSettings());
    // The server counts a held request but withholds its answer, which keeps the check running for
    // as long as the test wants.
    held.holdUntilReleased = true;
    server_->route("GET", settingsPath, held);
    time_.advance(ConnectedChannelsController::watchInterval);
    ASSERT_TRUE(processUntil([&] { return count(settingsPath) == reads + 1; }));
    ASSERT_TRUE(page.controller().checking());
    // The check is held: the next two ticks send nothing.
    time_.advance(ConnectedChannelsController::watchInterval * 2);
    test::settleWidgets();
    EXPECT_EQ(count(settingsPath), reads + 1);
    // The route answers at once again before the held reply is let go, so the check can finish and
    // later reads are not held.
    serveSettings(connectedSettings());
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !page.controller().checking(); }));
    // A load holds the page busy: its tick is skipped too.
    server_->route("GET", settingsPath, held);
    page.controller().load();
    ASSERT_TRUE(processUntil([&] { return count(settingsPath) == reads + 2; }));
    time_.advance(ConnectedChannelsController::watchInterval);
    test::settleWidgets();
    EXPECT_EQ(count(settingsPath), reads + 2);
    // A skipped tick does not end the watch.
    EXPECT_TRUE(page.controller().watching());
    server_->releaseAll();
}

TEST_F(ConnectedSettingsTest, APreviewSessionConnectsNothing)
{
    // The preview session takes the place of the signed-in one before the page opens, and runs on
    // the same fake time.
    session_ = std::make_unique<DeveloperPreviewSession>(QStringLiteral("PLATFORM_OWNER"),
        QStringList { u"messages.read"_qs, u"messages.write"_qs },
        DeveloperPreviewSession::Options { .clock = &time_, .timers = &time_ });
    const size_t before = server_->requests().size();
    ConnectedChannelsPage &page = openMail(true);
    ASSERT_TRUE(page.controller().preview());
    page.button("connectAccount")->click();
    ASSERT_TRUE(processUntil([&] { return page.controller().info().has_value(); }));
    EXPECT_EQ(shownText(page, "mailInfo"), QStringLiteral("Sign in from your actual office account."));
    page.button("googleOAuth")->click();
    // The first click has already left an info text, so waiting for any text would end at once;
    // the wait is for a different one.
    ASSERT_TRUE(processUntil([&] {
        return page.controller().info() != QStringLiteral("Sign in from your actual office account.");
    }));
    EXPECT_EQ(shownText(page, "mailInfo"),
        QStringLiteral("Preview only; configure the actual office account outside developer mode"));
    test::settleWidgets();
    EXPECT_FALSE(page.controller().watching());
    EXPECT_EQ(server_->requests().size(), before);
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(password_.asked, 0);
}

TEST_F(ConnectedSettingsTest, RemoveDeletesTheConnectionAndLoadsAgain)
{
    server_->route("DELETE", connectPath, jsonReply("{}"));
    ConnectedChannelsPage &page = watching(QStringLiteral("desk@example.om"));
    EXPECT_EQ(
        page.findChild<QLabel *>(QStringLiteral("mailbox"))->text(), QStringLiteral("office@example.om"));
    page.button("removeAccount")->click();
    answer("mailRemoveConfirm", "cancel");
    test::settleWidgets();
    EXPECT_EQ(count(connectPath, "DELETE"), 0u);
    const size_t reads = count(settingsPath);
    // Set before the removal is confirmed, so that the load following the DELETE already finds no
    // mailbox.
    serveSettings(disconnectedSettings());
    page.button("removeAccount")->click();
    answer("mailRemoveConfirm", "remove");
    ASSERT_TRUE(processUntil([&] { return count(settingsPath) == reads + 1 && !page.controller().busy(); }));
    EXPECT_EQ(lastBody(connectPath, "DELETE"), Json::object());
    EXPECT_FALSE(page.controller().watching());
    // isVisibleTo asks whether the button would show if the page did, so the result does not
    // depend on the page being on screen.
    EXPECT_FALSE(page.button("removeAccount")->isVisibleTo(&page));
    EXPECT_EQ(page.button("connectAccount")->text(), QStringLiteral("Connect account"));

    // A refused removal needs a connection to remove, so the mailbox is put back first.
    serveSettings(connectedSettings());
    page.controller().load();
    ASSERT_TRUE(idle(page));
    server_->route("DELETE", connectPath, jsonReply(R"({"code":"x"})", 500));
    page.button("removeAccount")->click();
    answer("mailRemoveConfirm", "remove");
    ASSERT_TRUE(processUntil([&] { return page.controller().error().has_value(); }));
    EXPECT_EQ(shownText(page, "mailError"), QStringLiteral("Could not remove connection"));
    EXPECT_FALSE(page.controller().busy());
}

TEST_F(ConnectedSettingsTest, OnlyThePlatformOwnerEditsTheOAuthClient)
{
    for (const char *role : { "OFFICE_OWNER", "LAWYER" }) {
        SCOPED_TRACE(role);
        signIn(mailUser(role));
        ConnectedChannelsPage &page = openMail(true);
        // For these roles the button does not exist on the page at all; it is not merely hidden.
        EXPECT_FALSE(page.button("googleOAuth"));
        closePage();
    }
    signIn(mailUser("PLATFORM_OWNER"));
    server_->route("PUT", settingsPath, jsonReply("{}"));
    Json settings = connectedSettings();
    // Settings without a version are saved with expected_version 0, as the body at the end shows.
    settings.erase("version");
    serveSettings(settings);
    ConnectedChannelsPage &page = openMail(true);
    const QByteArray redirect = server_->baseUrl() + "/api/v1/channels/gmail/callback";
    const struct {
        PasswordScript::Answer password;
        size_t puts;
        const char *shown; // the error after it, none when null
    } cases[] = {
        { PasswordScript::cancel, 0, nullptr },
        { PasswordScript::refuse, 0, "Email settings not saved; check values and password" },
        { PasswordScript::confirm, 1, nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.password));
        password_.answer = c.password;
        const int asked = password_.asked;
        const size_t reads = count(settingsPath);
        // Each round loads once before the form opens, which accounts for the 1 in the expected
        // reads; a confirmed save adds one more, so the last round expects reads + 1 + 1.
        page.controller().load();
        ASSERT_TRUE(idle(page));
        page.button("googleOAuth")->click();
        EXPECT_EQ(formText("google_client_id"), QStringLiteral("client-1"));
        // The secret field starts empty, and leaving it so sends an empty string with the save.
        EXPECT_EQ(formText("google_client_secret"), QString());
        EXPECT_EQ(formText("google_redirect_uri"), QString::fromLatin1(redirect));
        fillForm({ { QStringLiteral("google_client_id"), QStringLiteral(" client-2 ") } });
        ASSERT_TRUE(processUntil([&] { return password_.asked == asked + 1; }));
        test::settleWidgets();
        ASSERT_TRUE(idle(page));
        // This counts the whole test, not the round. It agrees with the table because the first
        // two rounds send nothing and the confirming one comes last.
        EXPECT_EQ(count(settingsPath, "PUT"), c.puts);
        EXPECT_EQ(shownText(page, "mailError"), c.shown ? QString::fromUtf8(c.shown) : QString());
        // A save loads the settings again.
        EXPECT_EQ(count(settingsPath), reads + 1 + c.puts);
    }
    // The spaces typed around " client-2 " are gone, and the redirect address built from the
    // server's base address is sent as the form offered it.
    EXPECT_EQ(json::compact(lastBody(settingsPath, "PUT")),
        R"({"expected_version":0,"google_client_id":"client-2","google_client_secret":"","google_redirect_uri":")"
            + redirect + R"("})");
    EXPECT_FALSE(requestsTo(settingsPath, "PUT").back().header("Idempotency-Key"));
}

} // namespace
} // namespace rarade
