// An opened device tile in history mode with its pager, for a person to look at.
#include "app/office/device_details.h"
#include "tests/office/muscat_time.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;

// Renders one opened device tile in English and in Arabic and saves a picture of each, with a fake
// server supplying the recorded sign-ins. The only check is that the pager turns up; judging the
// looks is left to the reader.
class DeviceDetailsScreenshots : public test::ScreenshotTest { };

TEST_F(DeviceDetailsScreenshots, AnOpenedTileInHistoryModeInBothLanguages)
{
    server_->route("GET", "/api/v1/auth-sessions", [](const FakeRequest &) {
        Json items = Json::array();
        for (int i = 1; i <= 20; ++i) {
            // The day is padded to two digits, so i = 7 gives 2026-03-07 and i = 20 gives
            // 2026-03-20.
            Json row { { "session_id", "s" + std::to_string(i) },
                { "created_at",
                    "2026-03-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "T08:00:00Z" },
                { "expires_at", "2026-04-01T08:00:00Z" } };
            // Rows 3, 6, ... 18 are revoked, so the picture shows both kinds of row.
            if (i % 3 == 0) {
                row["revoked_at"] = "2026-03-20T09:30:00Z";
            }
            items.push_back(std::move(row));
        }
        // A total of 45 against 20 rows makes three pages, which is what brings up the pager.
        return jsonReply(Json { { "items", std::move(items) }, { "total", 45 } });
    });
    const Json device { { "id", "d-1" }, { "user_name", "Salim" }, { "device_type", "laptop" },
        { "os", "Windows 11 Pro" }, { "app_version", "3.2.1" }, { "serial_source", "hardware" },
        { "device_serial", "PF3X9K2A" }, { "status", "approved" },
        { "registered_at", "2026-01-02T03:04:00Z" }, { "approved_at", "2026-01-02T05:00:00Z" },
        { "last_activity", "2026-03-05T06:07:00" }, { "last_ip", "192.168.1.24" } };
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        auto &tile
            = open<DeviceDetails>(device, true, nullptr, nullptr, DeviceDetailsOptions { .opened = true });
        tile.window()->resize(640, 1500);
        // The pager appears only after the first page has been read, so waiting for it keeps the
        // picture from being taken too early.
        ASSERT_TRUE(processUntil([&] { return tile.pager() != nullptr; }));
        save(*tile.window(), QStringLiteral("device-tile-history-") + QLatin1String(language));
    }
}

} // namespace
} // namespace rarade
