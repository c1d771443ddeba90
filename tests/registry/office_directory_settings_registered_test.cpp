// The directory route page as the program opens it: the platform owner's settings hub pushes it
// under its own title.
#include "app/modules/settings_hub.h"
#include "app/platform/office_directory_settings.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>

namespace rarade {
namespace {

using test::processUntil;

using RegisteredOfficeDirectorySettings = test::ShellTest;

TEST_F(RegisteredOfficeDirectorySettings, TheOwnersHubEntryPushesTheRoutePageUnderItsTitle)
{
    registerApplicationPages(pages_);
    signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })));
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("settings"));
    SettingsHub *hub = nullptr;
    ASSERT_TRUE(processUntil([&] {
        hub = shown<SettingsHub>(QString());
        return hub != nullptr;
    }));
    hub->entry(QStringLiteral("Office connections from any network"))->click();
    OfficeDirectorySettings *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shell.findChild<OfficeDirectorySettings *>();
        return page && page->isVisible();
    }));
    EXPECT_EQ(shown<QLabel>(u"pushed-page-title"_qs)->text(), QString::fromUtf8("اتصال المكاتب من أي شبكة"));
    // It opens empty: nothing is read until a number is loaded.
    settle();
    for (const auto &request : server_->requests()) {
        EXPECT_FALSE(request.path.startsWith("/api/v1/office-directory/")) << request.path.constData();
    }
}

} // namespace
} // namespace rarade
