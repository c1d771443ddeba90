// Pictures of the measurements and service status pages in both languages, for a person to look
// at (RARADE_SCREENSHOT_DIR).
#include "app/platform/owner/owner_enrollment_panel.h"
#include "app/platform/owner/owner_priority_summary.h"
#include "app/platform/owner/platform_servers_page.h"
#include "app/platform/platform_metrics_page.h"
#include "tests/modules/act_form_driving.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>

#include <ctime>

namespace rarade {
namespace {

using test::processUntil;

// Saves pictures of the platform pages in Arabic and English, built from fixed sample answers.
// SetUp signs in an owner and routes the metrics, and each test then sets the language, opens its
// page, gives the window a fixed size, waits for the data and saves. The assertions guard only
// that the data or the dialog is there; how a picture looks is left to the person viewing it. File
// names end in the language code, so the two runs of a loop do not overwrite each other.
class PlatformScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself. Leaving here also keeps a skipped run from changing the time zone of the
        // process.
        if (IsSkipped()) {
            return;
        }
        // Local times in the pictures must not depend on the machine. The variable comes first,
        // because tzset makes the C library read it again.
        qputenv("TZ", "Asia/Muscat");
        tzset();
        signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })));
        server_->route("GET", test::metricsPath, test::jsonReply(test::sampleMetrics()));
    }

    // Saves one picture per language, for example platform-office-storage-ar and
    // platform-office-storage-en. The options are copied into each open, because the loop needs
    // them twice. A failed wait leaves this helper early, without the remaining pictures.
    void metrics(const char *name, PlatformMetricsOptions options, bool disk = false)
    {
        for (const char *language : { "ar", "en" }) {
            language_ = language;
            PlatformMetricsPage &page = open<PlatformMetricsPage>(options);
            page.window()->resize(1280, 1400);
            ASSERT_TRUE(processUntil([&page] { return page.controller().record().has_value(); }));
            // Chosen once the record is there, so the picture shows measured values and not a
            // loading page.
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
    // Default options: the disk view is picked by the last argument, after loading, and not by an
    // option.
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

// Enrollment requests in each of their states, as the server sends them.
Json enrollmentRequests(qint64 now)
{
    // The first arg call replaces every %1 and the second replaces %2. With now at 100000, the
    // open requests expire at 186400, a day ahead, and the "nizwa" one at 99940, a minute ago, so
    // it is past its time although its state still says awaiting_review. "nizwa" has only an
    // office name as contact and "sur-7" has no contact at all, which puts incomplete requests in
    // the picture too.
    return Json::parse(QStringLiteral(R"({"items": [
      {"office_id": "noor", "state": "awaiting_review", "expires_at": %1,
       "contact": {"office_name": "Al Noor Advocates", "owner_name": "Salim Al Harthy", "contact_email": "salim@noor.om"}},
      {"office_id": "muscat", "state": "awaiting_review", "expires_at": %1,
       "contact": {"office_name": "Muscat Legal Partners", "owner_name": "Aisha Al Balushi", "contact_email": "aisha@mlp.om"}},
      {"office_id": "sohar", "state": "awaiting_review", "expires_at": %1,
       "contact": {"office_name": "Sohar Law Chambers", "owner_name": "Khalid Al Maamari", "contact_email": "k@sohar.om"}},
      {"office_id": "nizwa", "state": "awaiting_review", "expires_at": %2,
       "contact": {"office_name": "Nizwa Counsel"}},
      {"office_id": "salalah", "state": "revoked", "expires_at": %1, "contact": {"office_name": "Salalah Advocates"}},
      {"office_id": "sur-7", "state": "awaiting_review", "expires_at": %1},
      {"office_id": "ibri", "state": "approved", "expires_at": %1, "contact": {"office_name": "Ibri Legal"}}
    ]})")
                           .arg(now + 86400)
                           .arg(now - 60)
                           .toStdString());
}

TEST_F(PlatformScreenshots, EnrollmentRequestsAndTheirReview)
{
    server_->route(
        "GET", "/api/v1/auth/reauth-status", test::jsonReply(R"({"recent":true,"valid_for_seconds":60})"));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        // Built from the clock the application itself uses, so the requests stay open or expired
        // as intended whatever the date of the run.
        server_->route("GET", "/api/v1/platform/office-enrollment/requests",
            test::jsonReply(enrollmentRequests(context().clock().nowUtc().toSecsSinceEpoch())));
        OwnerEnrollmentPanel &panel = open<OwnerEnrollmentPanel>();
        panel.window()->resize(900, 1100);
        ASSERT_TRUE(processUntil([&panel] { return !panel.controller().loading(); }));
        save(*panel.window(), QStringLiteral("platform-enrollment-%1").arg(QLatin1String(language)));
        // The button's name carries the office id, "noor"; the click brings up the review dialog
        // that is looked up next.
        panel.findChild<QPushButton *>(u"enrollment-noor"_qs)->click();
        EditDialog *form = test::shownWindow<EditDialog>();
        ASSERT_NE(form, nullptr);
        form->controller().setText(0, u"501"_qs);
        form->controller().save();
        // The result of the wait is not checked, so the form is pictured with its error if one
        // arrived and as it stands if none did.
        processUntil([form] { return form->controller().error().has_value(); });
        save(*form, QStringLiteral("platform-enrollment-review-%1").arg(QLatin1String(language)));
        // The dialog is dismissed before its panel closes, so that the next language finds only
        // its own dialog when it looks for the shown window.
        form->reject();
        closePage();
    }
}

TEST_F(PlatformScreenshots, PriorityCard)
{
    const Json overview = Json::parse(
        R"({"offices_total": 42, "growth_30_days": {"new_offices": 5, "previous_period_new_offices": 3, "change_vs_previous_period": "+2"}})");
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        server_->route("GET", "/api/v1/platform/office-enrollment/requests",
            test::jsonReply(enrollmentRequests(context().clock().nowUtc().toSecsSinceEpoch())));
        // Starts with a full overview and no time, for the picture of the card in its loaded
        // state.
        OwnerPrioritySummary &card = open<OwnerPrioritySummary>(
            std::optional<PlatformOverview>(PlatformOverview::read(overview)), std::optional<QDateTime>());
        card.window()->resize(640, 560);
        ASSERT_TRUE(processUntil([&card] { return card.controller().loaded(); }));
        save(*card.window(), QStringLiteral("platform-priority-%1").arg(QLatin1String(language)));
        // The route has to change before setOverview, so that the read which follows meets the 503
        // and the card reaches its failed state. The new overview has only the total, so this
        // picture also shows the card without growth figures.
        server_->route("GET", "/api/v1/platform/office-enrollment/requests",
            test::jsonReply(R"({"error": {"code": "down"}})", 503));
        card.setOverview(PlatformOverview::read(Json::parse(R"({"offices_total": 42})")),
            QDateTime::fromSecsSinceEpoch(1));
        ASSERT_TRUE(processUntil([&card] { return card.controller().failed(); }));
        save(*card.window(), QStringLiteral("platform-priority-failed-%1").arg(QLatin1String(language)));
        closePage();
    }
}

} // namespace
} // namespace rarade
