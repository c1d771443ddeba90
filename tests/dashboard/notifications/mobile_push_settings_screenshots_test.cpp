// Pictures of the platform owner's push settings for a person to look at, in Arabic and in English,
// with and without a stored service account. Without RARADE_SCREENSHOT_DIR the test does nothing.
#include "app/dashboard/notifications/mobile_push_settings.h"
#include "app/dashboard/notifications/mobile_push_settings_page.h"
#include "app/ui/theme.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class PushSettingsScreenshots : public test::ScreenshotTest { };

TEST_F(PushSettingsScreenshots, WithAndWithoutAStoredAccount)
{
    signIn(officeUser(Json::array({ "platform.manage" }), "PLATFORM_OWNER"));
    const struct {
        const char *name;
        const char *record;
    } rows[] = {
        { "push_settings_empty_", R"({"version": 1, "service_account_present": false})" },
        { "push_settings_stored_",
            R"({"version": 6, "service_account_present": true, "project_id": "rarade-push",
            "sender_id": "412345678901", "android_app_id": "1:412345678901:android:3f2a",
            "ios_app_id": "1:412345678901:ios:9b1c"})" },
    };
    for (const auto &row : rows) {
        server_->route("GET", "/api/v1/platform/mobile-push", jsonReply(row.record));
        for (const char *language : { "ar", "en" }) {
            language_ = language;
            auto &page = open<MobilePushSettingsPage>();
            Theme::set(page.window(), Theme::application());
            page.window()->resize(760, 760);
            ASSERT_TRUE(processUntil([&] { return !page.controller().busy(); }));
            save(page, QString::fromLatin1(row.name) + QString::fromLatin1(language));
        }
    }
}

} // namespace
} // namespace rarade
