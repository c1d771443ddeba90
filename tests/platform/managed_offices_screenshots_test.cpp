// Pictures of the managed office servers with two servers and their devices, in both languages,
// for a person to look at (RARADE_SCREENSHOT_DIR).
#include "app/platform/managed_offices_page.h"
#include "app/ui/page/record_list_model.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::processUntil;

// Takes one picture of the managed offices page per language from a fixed list of two servers.
// SetUp runs the shared setup first and signs in only if that setup did not skip the test. For
// each language the page is opened, the window sized, the two rows awaited, the picture saved and
// the page closed.
class ManagedOfficesScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base setup returns only from that function, so this one must check before
        // it goes on.
        if (IsSkipped()) {
            return;
        }
        signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })));
    }
};

TEST_F(ManagedOfficesScreenshots, TwoServersAndTheirDevices)
{
    server_->route("GET", "/api/v1/platform/managed-offices", test::jsonReply(R"({"items": [
      {"office_id": "srv-1", "label": "Al Noor Advocates", "last_checked": "2024-03-05T21:10:00Z",
       "last_error": "timeout",
       "status": {"release_version": "R4.1", "devices": [
         {"id": "dev-7", "status": "online", "app_version": "R4.1", "last_activity": "2024-03-05T20:00:00Z"},
         {"id": "dev-9", "status": "offline", "app_version": "R4.0"}]}},
      {"office_id": "srv-2", "label": "Muscat Legal Partners", "last_checked": "2024-03-05T21:12:00Z",
       "status": {"release_version": "R4.1", "devices": [
         {"id": "pc-reception", "status": "online", "app_version": "R4.1",
          "last_activity": "2024-03-05T21:11:00Z"}]}}]})"));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        ManagedOfficesPage &page = open<ManagedOfficesPage>();
        page.window()->resize(1100, 1100);
        // The list arrives after the page opens; without this wait the picture could show no
        // cards.
        ASSERT_TRUE(processUntil([&] { return page.controller().offices().rowCount() == 2; }));
        save(*page.window(), QStringLiteral("managed-offices-%1").arg(QLatin1String(language)));
        closePage();
    }
}

} // namespace
} // namespace rarade
