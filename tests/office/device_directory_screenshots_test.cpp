// The device directory with the transfer panel under it, wide and narrow, in history mode, in both
// languages, for a person to look at.
#include "app/office/device_directory.h"
#include "app/office/device_transfer_panel.h"
#include "tests/office/rows_model.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// The directory and the panel as the devices module stacks them.
class DevicesBody : public QWidget {
public:
    // The directory's two callbacks do nothing, since the pictures need no action outside the
    // page. The stretch at the end takes up spare height, so both parts keep their own height at
    // the top of a tall window.
    DevicesBody(const PageContext &context, std::vector<Json> rows)
    {
        auto *column = new QVBoxLayout(this);
        directory = new DeviceDirectory(
            context, *test::rowsModel(std::move(rows)), [](const Json &) {}, [](const Json &) {}, this);
        column->addWidget(directory);
        column->addWidget(new DeviceTransferPanel(context, GovernanceSteps {}, this));
        column->addStretch(1);
    }
    DeviceDirectory *directory;
};

// Adds nothing to its base and only gives the suite a name of its own.
class DeviceDirectoryScreenshots : public test::ScreenshotTest { };

TEST_F(DeviceDirectoryScreenshots, WideNarrowAndHistoryInBothLanguages)
{
    // The request shares device d-2 and installation i-2 with the second row below, so the two
    // meet in one entry, which is opened before the picture is taken.
    server_->route("GET", "/api/v1/identity/enrollments",
        jsonReply(Json { { "items",
            Json::array(
                { { { "id", "r-1" }, { "device_id", "d-2" }, { "user_id", "7" }, { "installation_id", "i-2" },
                    { "status", "PENDING" }, { "user_name", "Salim Al-Harthy" } } }) } }));
    // Two transfers at different stages, one awaiting approval and one approved with a consent, so
    // that the panel shows both.
    server_->route("GET", "/api/v1/identity/transfers",
        jsonReply(Json { { "items",
            Json::array({ { { "id", "5d1c2f0e-8a43-4b7e-9c11-2f6a7d3e9b40" },
                              { "status", "PENDING_APPROVAL" }, { "target_branch_id", "b-2" } },
                { { "id", "a7e0c9b2-1f34-4d5a-8e6b-0c9d8e7f6a51" }, { "status", "APPROVED" },
                    { "consent_id", "c-1" }, { "target_branch_id", "b-3" } } }) } }));
    // User 7 has an approved device and a pending one. Maryam's only device is revoked, so she
    // appears in the history picture alone. Ahmed's tablet has neither serial nor date and shows
    // how a sparse record looks.
    const std::vector<Json> rows {
        { { "id", "d-1" }, { "user_id", "7" }, { "user_name", "Salim Al-Harthy" },
            { "device_type", "computer" }, { "serial_source", "hardware" }, { "device_serial", "PF3X9K2A" },
            { "status", "approved" }, { "registered_at", "2026-01-02T03:04:00Z" } },
        { { "id", "d-2" }, { "user_id", "7" }, { "user_name", "Salim Al-Harthy" }, { "device_type", "phone" },
            { "installation_id", "i-2" }, { "status", "pending" },
            { "registered_at", "2026-03-02T03:04:00Z" } },
        { { "id", "d-3" }, { "user_id", "8" }, { "user_name", "Maryam" }, { "device_type", "computer" },
            { "status", "revoked" }, { "revoked_at", "2026-02-01T00:00:00Z" } },
        { { "id", "d-4" }, { "user_id", "9" }, { "user_name", "Ahmed" }, { "device_type", "tablet" },
            { "status", "approved" } },
    };
    for (const char *language : { "en", "ar" }) {
        // Set before signing in and opening the page, so that each page is built in its language
        // from the start.
        language_ = language;
        signIn(officeUser(Json::array({ "devices.read", "devices.manage" })));
        // Each language gives three pictures: wide, narrow, and history at the wide size. Language
        // and label go into the file name, as in device-directory-wide-en, so no picture
        // overwrites another.
        for (const auto &[width, label] : { std::pair { 1000, "wide" }, std::pair { 420, "narrow" } }) {
            auto &body = open<DevicesBody>(rows);
            body.window()->resize(width, 1100);
            // Waits the full 200 ms, since the condition is never true, so that the replies and
            // the new layout are in before anything is looked up.
            processUntil([] { return false; }, std::chrono::milliseconds(200));
            QWidget *user = body.directory->findChild<QWidget *>(QStringLiteral("device-user:user:7"));
            // User 7 must be there, or the pictures would show no details. The entry below is
            // opened only if it is found.
            ASSERT_NE(user, nullptr);
            QTest::mouseClick(user, Qt::LeftButton);
            processUntil([] { return false; }, std::chrono::milliseconds(100));
            if (QWidget *entry
                = body.directory->findChild<QWidget *>(QStringLiteral("device-approval:d-2"))) {
                if (auto *head = entry->findChild<QPushButton *>(QStringLiteral("device-approval-head"))) {
                    head->click();
                }
            }
            // Tall enough for the whole column, as the module's scrolling body would show it.
            body.window()->resize(width, std::max(1100, body.heightForWidth(width)));
            // The new height needs another round of events before the window is saved, or the
            // picture could show the old layout.
            processUntil([] { return false; }, std::chrono::milliseconds(100));
            save(*body.window(),
                QStringLiteral("device-directory-%1-%2").arg(QLatin1String(label), QLatin1String(language)));
            if (width == 1000) {
                // The switch comes after the ordinary picture has been saved. The page is closed
                // straight afterwards, so the narrow pass opens a fresh one outside history.
                body.directory->findChild<QPushButton *>(QStringLiteral("device-history"))->click();
                processUntil([] { return false; }, std::chrono::milliseconds(100));
                save(*body.window(), QStringLiteral("device-directory-history-") + QLatin1String(language));
            }
            closePage();
        }
    }
}

} // namespace
} // namespace rarade
