// The network setup assistant as the program opens it: from the settings hub, pushed under its
// title, and from the sign-in page's connection setup through the registry's opener.
#include "app/modules/settings_hub.h"
#include "app/net/api/api_client.h"
#include "app/net/demo/demo_office_transport.h"
#include "app/net/session/token_vault.h"
#include "app/office/office_connection_setup_controller.h"
#include "app/office/office_connection_setup_page.h"
#include "app/registry/application_pages.h"
#include "app/shell/rarade_app.h"
#include "tests/shell/shell_test.h"
#include "tests/support/sign_in_network_check.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;

using RegisteredConnectionSetup = test::ShellTest;

// Opens the same assistant along its two routes and checks what differs between them. From the
// demo owner's hub it is a pushed page with an upload card and the demo host filled in. From the
// sign-in page it is a frame without that card, carrying the address typed there, and going back
// destroys the frame and leaves that address as it was.
TEST_F(RegisteredConnectionSetup, TheDemoOwnersHubOpensTheAssistantOnTheSilentNetwork)
{
    registerApplicationPages(pages_);
    openDemo(true);
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("settings"));
    SettingsHub *hub = nullptr;
    ASSERT_TRUE(processUntil([&] {
        hub = shown<SettingsHub>(QString());
        return hub != nullptr;
    }));
    hub->entry(QStringLiteral("Network & upload setup"))->click();
    OfficeConnectionSetupPage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shell.findChild<OfficeConnectionSetupPage *>();
        // Both searches must be over first; until then, a missing candidate would say nothing
        // about the result.
        return page && page->isVisible() && !page->controller().scanning()
            && !page->controller().discovering();
    }));
    EXPECT_EQ(shown<QLabel>(u"pushed-page-title"_qs)->text(), u"Office network setup"_qs);
    EXPECT_TRUE(page->findChild<QWidget *>(u"uploadCard"_qs));
    // Nothing of the demo leaves loopback: no inventory, no server found.
    EXPECT_TRUE(page->findChild<QWidget *>(u"inventoryUnavailable"_qs)->isVisible());
    EXPECT_TRUE(page->findChild<QWidget *>(u"noCandidate"_qs)->isVisible());
    // Candidates are named by index, so the absence of the first means the list is empty.
    EXPECT_FALSE(page->findChild<QWidget *>(u"candidate-0"_qs));

    auto *host = page->findChild<QLineEdit *>(u"officeHost"_qs);
    // The field is already filled in, which is why the check can be pressed without typing.
    EXPECT_EQ(host->text(), u"https://"_qs + QLatin1String(demoOfficeHost));
    QTest::mouseClick(page->findChild<QPushButton *>(u"checkOfficeHost"_qs), Qt::LeftButton);
    auto *result = page->findChild<QLabel *>(u"checkResult"_qs);
    // The label exists before the check and is hidden until there is a result, so visibility is
    // what to wait for.
    ASSERT_TRUE(processUntil([&] { return result->isVisible(); }));
    EXPECT_EQ(
        result->text(), u"Host responds; office identity and device pairing still require approval."_qs);
}

using SignInConnectionSetup = test::SignedOutRoot;

TEST_F(SignInConnectionSetup, CheckOfficeNetworkOpensTheAssistantWithTheTypedHostAndBackKeepsIt)
{
    RaradeAppOptions options;
    // Signed out, there is no shell to push a page, so the sign-in page needs the registry's
    // openers to reach the assistant.
    options.signInOpeners = applicationPages()->signInOpeners();
    showRoot(std::move(options));

    // Returns the sign-in page's own host field, kept to compare its text after the return.
    QLineEdit *host = test::tapNetworkCheck(app_.get(), u"https://office.lan:8443"_qs);
    ASSERT_TRUE(host);

    // Watches for deletion: the end of the test waits for this pointer to turn null.
    QPointer<QWidget> frame;
    ASSERT_TRUE(processUntil([&] {
        frame = app_->findChild<QWidget *>(u"officeConnectionSetupFrame"_qs);
        return frame && frame->isVisible();
    }));
    EXPECT_EQ(frame->findChild<QLabel *>(u"subPageTitle"_qs)->text(), u"Office network setup"_qs);
    auto *page = frame->findChild<OfficeConnectionSetupPage *>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->findChild<QLineEdit *>(u"officeHost"_qs)->text(), u"https://office.lan:8443"_qs);
    // Unlike the hub's route, this one offers no upload setup.
    EXPECT_FALSE(page->findChild<QWidget *>(u"uploadCard"_qs));
    EXPECT_FALSE(host->isVisible());
    // A picture of the sign-in frame for a person to look at, when a folder is named.
    if (const QString folder = qEnvironmentVariable("RARADE_SCREENSHOT_DIR"); !folder.isEmpty()) {
        // Gives the frame time to finish drawing before it is grabbed.
        test::settleWidgets(std::chrono::milliseconds(300));
        EXPECT_TRUE(app_->grab().save(QDir(folder).filePath(u"office_setup_sign_in_frame.png"_qs)));
    }

    // Another address typed in the assistant is not handed back.
    page->findChild<QLineEdit *>(u"officeHost"_qs)->setText(u"https://other.lan"_qs);
    QTest::mouseClick(frame->findChild<QPushButton *>(u"subPageBack"_qs), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] {
        // Plain event processing can leave widgets released with deleteLater() waiting for an
        // outer loop, so their deletion is forced here. Without it the frame might never turn null
        // and the wait would time out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return frame.isNull() && host->isVisible();
    }));
    EXPECT_EQ(host->text(), u"https://office.lan:8443"_qs);
}

} // namespace
} // namespace rarade
