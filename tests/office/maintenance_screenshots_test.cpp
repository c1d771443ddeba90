// The maintenance pages for a person to look at, in both languages: the owner's page with requests
// in many states, the staff's request form, the technical panel with a section read, the history.
// The records are the demo office's own.
#include "app/net/demo/demo_maintenance.h"
#include "app/office/maintenance_controller.h"
#include "app/office/maintenance_history_page.h"
#include "app/office/maintenance_page.h"
#include "app/office/maintenance_technical_panel.h"
#include "tests/office/maintenance_test_support.h"
#include "tests/office/muscat_time.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Each test walks through English and then Arabic: it sets language_, opens a page, waits for its
// controller to finish, saves the window under a name ending in the language code, and closes the
// page. The page data comes from demo::maintenanceAnswer through routes laid in SetUp, so the
// pictures need no hand-written records.
class MaintenanceScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":true,"valid_for_seconds":60})"));
        // One string does two jobs: it is the key maintenanceAnswer looks up, and with /api/v1 in
        // front it is the route. The result is dereferenced at once, so a path listed here must be
        // one the demo answers.
        for (const char *path : { "/maintenance/requests", "/maintenance/requests/r-1/history",
                 "/maintenance/sessions/5f1c-0a/performance" }) {
            server_->route("GET", QByteArray("/api/v1") + path,
                jsonReply(*demo::maintenanceAnswer(QLatin1String(path), time_.nowUtc())));
        }
    }

    std::shared_ptr<test::MaintenanceGovernance> governance_
        = std::make_shared<test::MaintenanceGovernance>();
};

TEST_F(MaintenanceScreenshots, TheOwnersPageAndTheStaffsForm)
{
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        // The flag is false for the owner's page and true for the staff's.
        auto &owner = open<MaintenancePage>(false, test::MaintenanceGovernance::steps(governance_));
        owner.window()->resize(1100, 1500);
        // Without this wait the picture could show a page still loading.
        ASSERT_TRUE(processUntil([&] { return !owner.controller().loading(); }));
        save(*owner.window(), QStringLiteral("maintenance-owner-") + QLatin1String(language));
        closePage();

        auto &staff = open<MaintenancePage>(true, test::MaintenanceGovernance::steps(governance_));
        staff.window()->resize(1100, 900);
        ASSERT_TRUE(processUntil([&] { return !staff.controller().loading(); }));
        save(*staff.window(), QStringLiteral("maintenance-staff-") + QLatin1String(language));
        staff.findChild<QPushButton *>(QStringLiteral("requestMaintenance"))->click();
        // The form is a window of its own, so it is looked up after the click, then sized and
        // saved apart from the page.
        EditDialog *form = test::shownForm();
        ASSERT_NE(form, nullptr);
        form->resize(640, 900);
        save(*form, QStringLiteral("maintenance-request-form-") + QLatin1String(language));
        // Dismissed as a cancel before the page that opened it is closed.
        form->reject();
        closePage();
    }
}

TEST_F(MaintenanceScreenshots, ThePanelWithASectionAndTheHistory)
{
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        // The session id must match the performance route in SetUp, or the section read finds no
        // answer.
        auto &panel = open<MaintenanceTechnicalPanel>(test::MaintenanceGovernance::steps(governance_),
            Json { { "id", "r-1" }, { "scope_hash", "h" } }, QStringLiteral("5f1c-0a"),
            QStringLiteral("token"), QStringLiteral("proof"));
        panel.window()->resize(1100, 1000);
        // The panel reads nothing on opening, so a section has to be pressed before there is data
        // to picture.
        panel.findChild<QPushButton *>(QStringLiteral("section-performance"))->click();
        ASSERT_TRUE(processUntil([&] { return panel.controller().data().has_value(); }));
        save(*panel.window(), QStringLiteral("maintenance-panel-") + QLatin1String(language));
        closePage();

        auto &history = open<MaintenanceHistoryPage>(QStringLiteral("r-1"));
        history.window()->resize(1000, 1000);
        ASSERT_TRUE(processUntil([&] { return !history.controller().loading(); }));
        save(*history.window(), QStringLiteral("maintenance-history-") + QLatin1String(language));
        closePage();
    }
}

} // namespace
} // namespace rarade
