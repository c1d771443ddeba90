// Pictures of the platform owner's home at a wide and a narrow window, and of its insights with a
// disk that needs attention, in both languages, for a person to look at (RARADE_SCREENSHOT_DIR).
#include "app/platform/owner/owner_dashboard_insights.h"
#include "app/platform/platform_home.h"
#include "app/ui/kit/collapsible.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <ctime>

namespace rarade {
namespace {

using test::processUntil;

// Starts from the shared sample and overwrites the support counts, the monthly activity and the
// file server, so a picture differs from another only by the disk passed in. The argument has to
// be a complete JSON value, as parse throws on anything else.
Json homeMetrics(const char *fileServer)
{
    Json metrics = test::sampleMetrics();
    metrics["support_counts"] = Json::parse(
        R"([{"status": "OPEN", "count": 4}, {"status": "IN_PROGRESS", "count": 2}, {"status": "CLOSED", "count": 9}])");
    metrics["storage"]["office_file_server"] = Json::parse(fileServer);
    // Appended rather than assigned, so the offices already in the sample stay beside this one.
    metrics["storage"]["object_storage"]["office_limits"].push_back(
        Json::parse(R"({"id": "ghi", "name": "Sohar Law Chambers", "health": "disabled", "missing": 2})"));
    metrics["monthly_activity"] = Json::parse(R"([
        {"month": "2024-01", "active_users": 41, "events": 1200}, {"month": "2024-02", "active_users": 47, "events": 2400},
        {"month": "2024-03", "active_users": 52, "events": 2950}, {"month": "2024-04", "active_users": 58, "events": 3300},
        {"month": "2024-05", "active_users": 61, "events": 3120}, {"month": "2024-06", "active_users": 66, "events": 3810}])");
    return metrics;
}

class PlatformHomeScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the routes would still be set up for a skipped test.
        if (IsSkipped()) {
            return;
        }
        // Fixes the zone the measurement times are drawn in, so pictures do not vary with the
        // machine.
        qputenv("TZ", "Asia/Muscat");
        tzset();
        signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })));
        server_->route(
            "GET", "/api/v1/platform/overview", test::jsonReply(Json::parse(R"({"offices_total": 38,
          "growth_30_days": {"new_offices": 5, "previous_period_new_offices": 3, "change_vs_previous_period": "+2"},
          "recent_offices": [{"name": "Al Noor Advocates", "status": "ACTIVE"},
                             {"name": "Muscat Legal Partners", "status": "TRIAL"},
                             {"name": "Sohar Law Chambers", "status": "ACTIVE"}]})")));
        server_->route("GET", "/api/v1/platform/office-enrollment/requests",
            test::jsonReply(Json::parse(R"({"items": []})")));
    }

    // Opens the page signed in by SetUp, at the given size, and returns it only once it has data
    // to draw. The routes and language_ have to be set beforehand.
    PlatformHomePage &home(int width, int height)
    {
        PlatformHomeOptions options;
        options.canOpen = [](const QString &) { return true; };
        options.ownerReview = true;
        PlatformHomePage &page = open<PlatformHomePage>(std::move(options));
        page.window()->resize(width, height);
        // Not loading is not enough by itself, since it could also hold without any metrics having
        // been read; a picture taken then would lack the insights.
        EXPECT_TRUE(
            processUntil([&page] { return page.controller().metrics() && !page.controller().loading(); }));
        // Both sections are opened so that their contents are in the picture.
        page.recentOffices()->setOpen(true);
        page.shortcuts()->setOpen(true);
        return page;
    }
};

TEST_F(PlatformHomeScreenshots, Home)
{
    // One route serves all four pages. The disk is 100 GiB with 50 GiB free and 40 GiB used, so
    // half of it is available.
    server_->route("GET", test::metricsPath,
        test::jsonReply(homeMetrics(R"({"status": "healthy", "total_bytes": 107374182400,
          "free_bytes": 53687091200, "used_bytes": 42949672960, "measured_at": "2024-03-05T21:09:00Z"})")));
    for (const int width : { 1366, 700 }) {
        for (const char *language : { "ar", "en" }) {
            // Set before the page opens, because the page is built in this language.
            language_ = language;
            PlatformHomePage &page = home(width, width > 1000 ? 3000 : 4200);
            // Width and language are both in the name, for example platform-home-700-en, so the
            // four pictures do not overwrite each other.
            save(*page.window(),
                QStringLiteral("platform-home-%1-%2").arg(width).arg(QLatin1String(language)));
            closePage();
        }
    }
}

TEST_F(PlatformHomeScreenshots, InsightsWithTheDiskNeedingAttention)
{
    // The same 100 GiB disk with 7 GiB free and 93 GiB used, which leaves 7 percent available.
    server_->route("GET", test::metricsPath,
        test::jsonReply(homeMetrics(R"({"status": "healthy", "total_bytes": 107374182400,
          "free_bytes": 7516192768, "used_bytes": 99857989632, "measured_at": "2024-03-05T21:09:00Z"})")));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        PlatformHomePage &page = home(1366, 3000);
        // Saves the insights widget alone rather than the window, although the whole home has to
        // be loaded to fill it.
        save(*page.insights(), QStringLiteral("platform-home-insights-%1").arg(QLatin1String(language)));
        closePage();
    }
}

} // namespace
} // namespace rarade
