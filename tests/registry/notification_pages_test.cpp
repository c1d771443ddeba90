// The notification choices and the push settings as the program registers them, by the names the
// notifications bar and the settings hub open.
#include "app/dashboard/notifications/mobile_push_settings_page.h"
#include "app/dashboard/notifications/notification_preferences_page.h"
#include "app/registry/application_pages.h"
#include "tests/registry/registered_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

class RegisteredNotificationPagesTest : public test::PageTest { };

TEST_F(RegisteredNotificationPagesTest, BothNamesBuildTheirPages)
{
    ShellPages pages;
    registerApplicationPages(pages);
    auto &choices = open<test::Registered>(pages, "NotificationPreferencesPage", Json::object());
    EXPECT_NE(qobject_cast<NotificationPreferencesPage *>(choices.page), nullptr);
    EXPECT_TRUE(
        test::processUntil([&] { return requestsTo("/api/v1/notifications/preferences").size() == 1; }));
    auto &push = open<test::Registered>(pages, "MobilePushSettingsPage", Json::object());
    EXPECT_NE(qobject_cast<MobilePushSettingsPage *>(push.page), nullptr);
    EXPECT_TRUE(test::processUntil([&] { return requestsTo("/api/v1/platform/mobile-push").size() == 1; }));
}

} // namespace
} // namespace rarade
