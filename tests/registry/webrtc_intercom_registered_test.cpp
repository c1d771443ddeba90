// The shell's intercom with its audio in media views (fakes here): no view while no call comes, one
// made by the first incoming call's alert.
#include "app/registry/application_pages.h"
#include "app/support_desk/intercom_controller.h"
#include "app/support_desk/intercom_host.h"
#include "app/support_desk/intercom_page.h"
#include "app/support_desk/webrtc_intercom_media_page.h"
#include "tests/shell/shell_test.h"
#include "tests/support/fake_chrome_view.h"
#include "tests/support/run_to_end.h"
#include "tests/support_desk/intercom_fakes.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::processUntil;

// Checks when the registered intercom makes its media view and when that view dies. SetUp
// registers the pages and puts a fake view maker in place before a shell opens, so mediaViews_
// counts and records what the shell asks for. One test opens the intercom without a call and
// expects no view; the other starts with a ringing call and follows the view from its loaded page,
// through the ready event and the queued alert, to its removal with the window.
class RegisteredIntercomAudio : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        intercomMediaViews_ = mediaViews_.maker();
    }

    test::FakeChromeViews mediaViews_;
};

TEST_F(RegisteredIntercomAudio, AShellWithoutACallMakesNoMediaView)
{
    openDemo(true);
    MainShell &shell = openShell(1280);
    shell.choose(QStringLiteral("intercom"));
    OfficeIntercomPage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shell.findChild<OfficeIntercomPage *>();
        return page && page->isVisible();
    }));
    auto *host = shell.findChild<OfficeIntercomHost *>();
    // Loaded contacts show that the intercom has received its state, so the zero below is not
    // merely read too early.
    ASSERT_TRUE(processUntil([host] { return !host->controller()->contacts().empty(); }));
    EXPECT_EQ(mediaViews_.made(), 0);
}

TEST_F(RegisteredIntercomAudio, TheFirstIncomingCallsAlertMakesTheMediaViewWhichGoesWithTheShell)
{
    test::IntercomNode *node = nullptr;
    session_ = test::sessionWithNode(*server_, officeUser(), time_, node);
    // The ringing call is in the node's state before the shell opens, so the alert comes from
    // start-up without a further event.
    node->state(test::stateOf(Json::array({ test::contact("12", "Salim", true) }),
        Json::array({ test::callRecord(test::firstCallId, "ringing", true, "Salim") })));
    MainShell &shell = openShell(1280);
    auto *host = shell.findChild<OfficeIntercomHost *>();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(processUntil([host] { return host->card() != nullptr; }));
    // The card and the alert come from the same call, and that call must make one view, not one
    // for each.
    ASSERT_EQ(mediaViews_.made(), 1);
    ASSERT_EQ(mediaViews_.lastRecord().loads.size(), 1);
    EXPECT_EQ(mediaViews_.lastRecord().loads.front(), WebRtcIntercomMediaPage::html());
    // The page says it is ready: the alert waiting for it runs.
    Json ready = Json::object();
    ready["event"] = "ready";
    mediaViews_.last()->post(ready);
    // Exactly one call script may start after "ready": none would mean a lost alert, two a
    // repeated one.
    EXPECT_EQ(mediaViews_.lastRecord().scriptsStarting(QStringLiteral("intercom.call(")).size(), 1);
    EXPECT_TRUE(mediaViews_.lastRecord().scripts.front().contains(u"\"playAlert\""));

    window_.reset();
    // No event loop runs between the reset and the check, so deletions queued with deleteLater are
    // carried out here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mediaViews_.last(), nullptr) << "the media view goes with the host";
}

} // namespace
} // namespace rarade
