// Pictures of the phone pairing confirmation, before and after a refused pairing, over an
// application in Arabic and in English (the screen itself is Arabic only), saved as PNG files into
// the folder named by RARADE_SCREENSHOT_DIR (skipped without it), for instance:
// RARADE_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a office_tests
// --gtest_filter='MobileLinkScreenshots.*'
#include "app/office/mobile_link_host.h"
#include "tests/office/mobile_pairing_support.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace rarade::test {
namespace {

using MobileLinkScreenshots = ScreenshotTest;

TEST_F(MobileLinkScreenshots, TheConfirmationAndItsError)
{
    FakeOfficeServer paired(FakeOfficeServer::Mode::Https);
    paired.route("POST", "/mobile/resolve", jsonReply(pairingAnswer(), 404));
    CountedTransports transports;
    for (const char *language : { "ar", "en" }) {
        const bool arabic = QLatin1String(language) == u"ar";
        QWidget window;
        window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        Theme::set(&window, Theme::application());
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *host = new MobileLinkHost(
            *session_,
            [arabic](QWidget *parent) -> QWidget * {
                return new QLabel(arabic ? u"التطبيق"_qs : u"The application"_qs, parent);
            },
            transports.options(time_), &window);
        layout->addWidget(host);
        window.resize(900, 620);
        window.show();
        officeQrLinks().post(downloadLink(paired));
        ASSERT_TRUE(processUntil([&] { return host->confirmation() && host->confirmation()->isVisible(); }));
        save(window, u"mobile-link-confirmation-"_qs + QLatin1String(language));
        QTest::mouseClick(host->confirmation()->findChild<QPushButton *>(u"confirm"_qs), Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] {
            auto *error = host->confirmation()->findChild<QLabel *>(u"error"_qs);
            return !host->controller().busy() && error->isVisible();
        }));
        save(window, u"mobile-link-error-"_qs + QLatin1String(language));
    }
}

} // namespace
} // namespace rarade::test
