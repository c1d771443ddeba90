// Pictures of the owner's review page, its joining code and its network section in both
// languages, for a person to look at.
#include "app/net/session/app_session.h"
#include "app/office/registration_review_controller.h"
#include "app/office/registration_review_page.h"
#include "tests/support/fake_office_devices.h"
#include "tests/support/screenshot_test.h"
#include "tests/support/signed_in_session.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QDialog>
#include <QPushButton>

namespace rarade {
namespace {

using test::processUntil;

// Saves two pictures per language: the review page with its join code and network section, and the
// dialog that shows the code. signInWithLan prepares a fake network, puts the join code into the
// vault and restores a session from that vault, all before the page opens. The test then waits for
// the code, lets the scan run, saves, and closes the page ahead of the next language. Its checks
// cover just that the code and the dialog appear; the pictures are left to the eye.
class RegistrationReviewScreenshots : public test::ScreenshotTest {
protected:
    void signInWithLan(const QString &storedCode)
    {
        auto lan = std::make_shared<test::FakeOfficeDevices>();
        lan->listed = { { QStringLiteral("eth0"), true } };
        lan->adapterList = { { QStringLiteral("eth0"), test::ipv4("192.168.1.10"), 29, {} } };
        lan->cache = { { QStringLiteral("eth0"), test::ipv4("192.168.1.12"), true },
            { QStringLiteral("eth0"), test::ipv4("192.168.1.13"), true } };
        lan->echoRefused = true;
        // One of the two cached neighbours has a name and the other has none, which gives the
        // picture both kinds.
        lan->names = { { test::ipv4("192.168.1.12"), QStringLiteral("printer.office") } };
        auto vault = test::startedVault(*server_);
        // The key has to match the one under which the page looks, or the stored code is not found
        // and the wait for it fails.
        const QString key = RegistrationReviewController::joinCodeStorageKey(
            QString::fromLatin1(server_->baseUrl()), QStringLiteral("12345"), QStringLiteral("7"));
        test::runToEnd(vault->write(key, storedCode));
        test::signedInSession(
            *server_, vault, officeUser(Json::array({ "devices.read", "users.read" })), timers_);
        AppSession::Options options;
        // Answers that there is no inventory, so the pictures do not depend on the drives of the
        // machine running the test.
        options.driveInventory = []() -> Task<std::optional<Json>> { co_return std::nullopt; };
        // The test advances time_ but not timers_, so time stands still for the session while the
        // pictures are made.
        options.timers = &timers_;
        options.officeNetwork.devices = lan;
        session_ = std::make_unique<AppSession>(std::make_unique<ApiClient>(vault), std::move(options));
        test::runToEnd(session_->restore());
    }
    ManualTime timers_;
};

TEST_F(RegistrationReviewScreenshots, RequestsNetworkAndCode)
{
    server_->route("GET", "/api/v1/auth/reauth-status", test::jsonReply(R"({"recent":true})"));
    // Pairs a pending request with an approved one, an Arabic name with a Latin one, and a full
    // record with one that lacks serial source and address.
    server_->route("GET", "/api/v1/registration/requests",
        test::jsonReply(Json { { "items",
            Json::array({ Json { { "id", "r1" }, { "status", "pending" }, { "user_name", "ليلى الحارثي" },
                              { "device_type", "computer" }, { "device_serial", "PF3X9K2A" },
                              { "serial_source", "hardware" }, { "last_ip", "192.168.1.24" } },
                Json { { "id", "r2" }, { "status", "approved" }, { "user_name", "Salim Al-Busaidi" },
                    { "device_type", "phone" }, { "device_serial", "a1b2c3" } } }) } }));
    const Json code { { "office_number", "12345" }, { "join_code", "48151623" },
        { "expires_at", "2026-01-02T07:30:00Z" } };
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        signInWithLan(QString::fromUtf8(json::compact(code)));
        auto &page = open<RegistrationReviewPage>(std::nullopt);
        page.window()->resize(720, 1000);
        ASSERT_TRUE(processUntil([&] { return page.controller().joinCodeShown(); }));
        page.findChild<QPushButton *>(QStringLiteral("toggle-network-devices"))->click();
        // The scan runs on the manual clock. A round moves it by 100 ms and lets events run for 5
        // ms, so at most 4 s of scan time pass in about 0.2 s. A scan still running after 40
        // rounds is pictured as it stands.
        for (int i = 0; i < 40 && page.controller().scanning(); ++i) {
            time_.advance(std::chrono::milliseconds(100));
            processUntil([] { return false; }, std::chrono::milliseconds(5));
        }
        save(*page.window(), QStringLiteral("registration-review-%1").arg(QLatin1String(language)));
        page.findChild<QPushButton *>(QStringLiteral("show-current-join-code"))->click();
        QDialog *dialog = nullptr;
        ASSERT_TRUE(processUntil([&] {
            // The dialog is a window of its own, so it is looked for among the top-level widgets.
            // It must also be visible, since one from the round before may still exist while
            // hidden.
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String("joinCodeDialog") && widget->isVisible()) {
                    dialog = qobject_cast<QDialog *>(widget);
                }
            }
            return dialog != nullptr;
        }));
        save(*dialog, QStringLiteral("registration-review-code-%1").arg(QLatin1String(language)));
        // Ends the dialog before the page under it is closed.
        dialog->reject();
        closePage();
    }
}

} // namespace
} // namespace rarade
