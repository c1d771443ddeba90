// The owner's development chat and public website editor as the program registers them, on the
// shell's "platformChat" and "platformWebsite" routes.
#include "app/platform/platform_chat_page.h"
#include "app/platform/platform_website_page.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>

namespace rarade {
namespace {

using test::processUntil;

using RegisteredPlatformChat = test::ShellTest;

// Opens both routes in one shell, one after the other, and tells the pages apart by their type.
TEST_F(RegisteredPlatformChat, TheChatAndTheWebsiteOpenOnTheirRoutes)
{
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("platform.manage"), "PLATFORM_OWNER"));
    server_->route("GET", "/api/v1/platform/website",
        test::jsonReply(R"({"version": 3, "draft": {"title": "Zeziv", "public_windows_download": true}})"));
    MainShell &shell = openShell(1280);
    // The argument is a typed null pointer that is never read: it only lets the compiler deduce
    // Page. Hidden pages of that type are passed over.
    const auto visible = [this]<class Page>(Page *) {
        for (Page *candidate : window_->findChildren<Page *>()) {
            if (candidate->isVisible()) {
                return candidate;
            }
        }
        // The cast gives both returns the type Page *, which the deduced return type of the lambda
        // requires.
        return static_cast<Page *>(nullptr);
    };
    shell.choose(u"platformChat"_qs);
    ASSERT_TRUE(processUntil([&] { return visible(static_cast<PlatformChatPage *>(nullptr)) != nullptr; }));
    EXPECT_TRUE(requestsTo("/api/v1/platform/control/ai/settings").empty())
        << "the chat reads nothing by itself";

    shell.choose(u"platformWebsite"_qs);
    PlatformWebsitePage *website = nullptr;
    ASSERT_TRUE(processUntil([&] {
        website = visible(static_cast<PlatformWebsitePage *>(nullptr));
        // A visible page may still be loading, so the version and the switch are read after the
        // load.
        return website && !website->controller().loading();
    }));
    // The 3 and the checked switch both come from the stubbed draft, which shows that the reply
    // reached the page.
    EXPECT_EQ(website->controller().version(), 3);
    EXPECT_TRUE(website->downloadSwitch()->isChecked());
}

} // namespace
} // namespace rarade
