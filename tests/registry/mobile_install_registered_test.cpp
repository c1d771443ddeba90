// The phone pairing page as the program opens it: from the settings hub, pushed under its title,
// over the public demo office, which refuses to confirm a password.
#include "app/modules/settings_hub.h"
#include "app/office/mobile_install_controller.h"
#include "app/office/mobile_install_page.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;

using RegisteredMobileInstall = test::ShellTest;

// Walks from the settings hub to the password dialog and checks that a refused password leaves an
// error and no pairing symbol. Pages must be registered before the shell opens, and each new
// widget is waited for before it is used.
TEST_F(RegisteredMobileInstall, TheHubPushesThePageAndTheDemosRefusalShowsInRed)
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
    hub->entry(QStringLiteral("Download and pair mobile devices"))->click();
    MobileInstallPage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shell.findChild<MobileInstallPage *>();
        // Existing is not enough: the clicks below need a page that is on screen.
        return page && page->isVisible();
    }));
    EXPECT_EQ(shown<QLabel>(u"pushed-page-title"_qs)->text(), u"Download and pair mobile devices"_qs);

    QTest::mouseClick(page->findChild<QPushButton *>(u"createQrCode"_qs), Qt::LeftButton);
    QWidget *dialog = nullptr;
    ASSERT_TRUE(processUntil([&] {
        dialog = page->findChild<QWidget *>(u"pairingPasswordDialog"_qs);
        return dialog && dialog->isVisible();
    }));
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"password"_qs), u"demo"_qs);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"createPairingCode"_qs), Qt::LeftButton);
    auto *error = page->findChild<QLabel *>(u"error"_qs);
    // Being idle does not tell a finished request from one that has not begun, so the wait also
    // needs the error label shown.
    ASSERT_TRUE(processUntil([&] { return !page->controller().busy() && !error->isHidden(); }));
    EXPECT_FALSE(error->text().isEmpty());
    // The refusal must leave nothing that could be scanned.
    EXPECT_FALSE(page->controller().symbol());
}

} // namespace
} // namespace rarade
