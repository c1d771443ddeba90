// Pictures of the phone pairing page with its QR code, in Arabic and in English, saved as PNG files
// into the folder named by RARADE_SCREENSHOT_DIR (skipped without it), for instance:
// RARADE_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a office_tests
// --gtest_filter='MobileInstallScreenshots.*'
#include "app/office/mobile_install_controller.h"
#include "app/office/mobile_install_page.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rarade::test {
namespace {

using MobileInstallScreenshots = ScreenshotTest;

TEST_F(MobileInstallScreenshots, ThePageWithItsSymbol)
{
    server_->route("POST", "/api/v1/auth/reauth", jsonReply(Json::object()));
    server_->route("POST", "/api/v1/office-pairing/mobile-link",
        jsonReply(Json { { "url",
            "https://office.example.om/mobile/install#abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123_-9" } }));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        auto &page = open<MobileInstallPage>();
        Theme::set(page.window(), Theme::application());
        page.window()->resize(720, 760);
        QTest::mouseClick(page.findChild<QPushButton *>(u"createQrCode"_qs), Qt::LeftButton);
        QWidget *dialog = nullptr;
        ASSERT_TRUE(processUntil([&] {
            dialog = page.findChild<QWidget *>(u"pairingPasswordDialog"_qs);
            return dialog && dialog->isVisible();
        }));
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"password"_qs), u"secret"_qs);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"createPairingCode"_qs), Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return page.controller().symbol() && !page.controller().busy(); }));
        save(*page.window(), u"mobile-install-"_qs + QLatin1String(language));
        closePage();
    }
}

} // namespace
} // namespace rarade::test
