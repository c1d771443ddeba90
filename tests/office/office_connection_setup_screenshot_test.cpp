// Pictures of the network setup assistant for a person to look at, with devices on the LAN, a
// server found and checked, and for the owner a measured upload. Run under an X server, for
// instance: DISPLAY=:81 QT_QPA_PLATFORM=xcb RARADE_SCREENSHOT_DIR=/tmp/shots office_tests
// --gtest_filter='OfficeSetupScreenshots.*'
#include "app/office/office_connection_setup_controller.h"
#include "app/office/office_connection_setup_page.h"
#include "tests/office/office_lan_page_test.h"
#include "tests/support/screenshot_test.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rarade {
namespace {

using test::ipv4;
using test::processUntil;

using OfficeSetupScreenshots = test::OfficeLan<test::ScreenshotTest>;

// Saves eight pictures of the setup page: two languages, each for the owner and for sign-in, each
// at the top and at the end of the scroll area. The LAN and the server are prepared once, and
// every variant opens a page of its own on them. Before a picture is taken, the scan, the
// discovery, the host check and, for the owner, the upload have to be finished, or it would show a
// page still at work.
TEST_F(OfficeSetupScreenshots, OwnerAndSignInVariantsInBothLanguages)
{
    const auto eth = u"enp3s0"_qs;
    lan_->listed = { { eth, true }, { u"wlp2s0"_qs, true } };
    lan_->adapterList = { { eth, ipv4("192.168.10.5"), 29, { ipv4("192.168.10.1") } } };
    lan_->cache = { { eth, ipv4("192.168.10.6"), true } };
    lan_->answering = { ipv4("192.168.10.2"), ipv4("192.168.10.3") };
    lan_->names = { { ipv4("192.168.10.2"), u"office-server.lan"_qs } };
    server_->route("GET", "/health/live",
        test::jsonReply(Json { { "status", "alive" }, { "service", "ZIRORE VAVOZ" } }));
    server_->route("POST", "/api/v1/diagnostics/upload", test::jsonReply(Json::object()));
    const QString address = QString::fromLatin1(server_->baseUrl());
    // This server is only there to be listed. The check goes to the fake server's own address,
    // which can really answer.
    found_ = { u"https://rarade-0123456789abcdef.local:8443"_qs };
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        for (const bool owner : { true, false }) {
            auto &page = open<OfficeConnectionSetupPage>(address, owner);
            page.window()->resize(720, 1400);
            // The silent hosts' echo round ends on the page's time.
            ASSERT_TRUE(processUntil([&] {
                time_.advance(std::chrono::milliseconds(100));
                return !page.controller().scanning() && !page.controller().discovering();
            }));
            // The connection details are opened in the sign-in variant only.
            if (!owner) {
                page.findChild<QPushButton *>(u"connectionDetails"_qs)->click();
            }
            QTest::mouseClick(page.findChild<QPushButton *>(u"checkOfficeHost"_qs), Qt::LeftButton);
            // Waits for a result of either kind; the value itself is not looked at.
            ASSERT_TRUE(processUntil([&] { return page.controller().reachable().has_value(); }));
            if (owner) {
                page.findChild<QCheckBox *>(u"uploadConsent"_qs)->click();
                QTest::mouseClick(page.findChild<QPushButton *>(u"measureUpload"_qs), Qt::LeftButton);
                ASSERT_TRUE(processUntil([&] { return page.controller().medianUploadMbps().has_value(); }));
            }
            // The owner's page in Arabic gives office_setup_owner_ar, and its lower part
            // office_setup_owner_ar_end.
            const QString name = QStringLiteral("office_setup_%1_%2")
                                     .arg(owner ? u"owner"_qs : u"sign_in"_qs, QLatin1String(language));
            save(*page.window(), name);
            // And its lower part.
            auto *scroll = page.findChild<QScrollArea *>(u"officeConnectionSetupScroll"_qs);
            // If the whole page fits in the window, the maximum is 0 and the second picture shows
            // the same part as the first.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            save(*page.window(), name + u"_end"_qs);
        }
    }
}

} // namespace
} // namespace rarade
