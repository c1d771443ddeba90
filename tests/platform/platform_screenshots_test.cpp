// Pictures of the measurements and service status pages in both languages, for a person to look
// at (RARADE_SCREENSHOT_DIR).
#include "app/platform/owner/platform_servers_page.h"
#include "app/platform/platform_metrics_page.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <ctime>

namespace rarade {
namespace {

using test::processUntil;

class PlatformScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        qputenv("TZ", "Asia/Muscat");
        tzset();
        signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })));
        server_->route("GET", test::metricsPath, test::jsonReply(test::sampleMetrics()));
    }

    void metrics(const char *name, PlatformMetricsOptions options, bool disk = false)
    {
        for (const char *language : { "ar", "en" }) {
            language_ = language;
            PlatformMetricsPage &page = open<PlatformMetricsPage>(options);
            page.window()->resize(1280, 1400);
            ASSERT_TRUE(processUntil([&page] { return page.controller().record().has_value(); }));
            page.showSystemDisk(disk);
            save(*page.window(),
                QStringLiteral("platform-%1-%2").arg(QLatin1String(name), QLatin1String(language)));
        }
    }
};

TEST_F(PlatformScreenshots, OfficeStorage)
{
    PlatformMetricsOptions options;
    options.alertsExpanded = true;
    metrics("office-storage", options);
}

TEST_F(PlatformScreenshots, SystemDisk)
{
    metrics("system-disk", {}, true);
}

TEST_F(PlatformScreenshots, FocusedOffice)
{
    PlatformMetricsOptions options;
    options.focus = QStringLiteral("def");
    metrics("focused-office", options);
}

TEST_F(PlatformScreenshots, Activity)
{
    PlatformMetricsOptions options;
    options.storage = false;
    metrics("activity", options);
}

TEST_F(PlatformScreenshots, ServiceStatus)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        PlatformServersPage &page = open<PlatformServersPage>(false);
        page.window()->resize(1280, 1600);
        ASSERT_TRUE(processUntil([&page] { return page.controller().record().has_value(); }));
        save(*page.window(), QStringLiteral("platform-service-status-%1").arg(QLatin1String(language)));
    }
}

} // namespace
} // namespace rarade
