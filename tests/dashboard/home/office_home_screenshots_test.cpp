// Pictures of the office home with every short list filled (priority decisions, upcoming
// hearings, alerts and recent cases) for an office owner, in Arabic and in English. Without
// RARADE_SCREENSHOT_DIR the test does nothing.
#include "app/dashboard/home/office_home_seams.h"
#include "app/modules/module_page.h"
#include "tests/modules/module_test_support.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class OfficeHomeScreenshots : public test::ScreenshotTest { };

TEST_F(OfficeHomeScreenshots, TheShortListsFilled)
{
    // Every short list gets at least one entry, so no card is pictured in its empty state. The
    // case numbers 2026/17 and 2026/21 return in the recent cases below, which keeps the two lists
    // consistent in one picture.
    const Json answer = Json::parse(R"({
        "date": "2026-03-10",
        "cases_total": 28, "clients_total": 32, "sessions_week_total": 12, "pending_tasks": 18,
        "cases_by_status": {"open": 18, "on_hold": 3, "closed": 10},
        "priority_decisions": [
            {"id": "d1", "decision_priority": "urgent", "case_number": "2026/17", "decision": "File the memorandum"},
            {"id": "d2", "decision_priority": "high", "case_number": "2026/21", "decision": "Bring the lease"}],
        "today_sessions": [{"id": "s1", "title": "Rent hearing", "scheduled_at": "2026-03-10T05:00:00Z"}],
        "upcoming": [{"id": "s2", "title": "Labour hearing", "scheduled_at": "2026-03-12T06:00:00Z"},
                     {"id": "s3", "title": "Appeal hearing", "scheduled_at": "2026-03-15T06:00:00Z"}],
        "notifications": [{"id": "n1", "title": "A new document", "created_at": "2026-03-09T08:00:00Z"}]
    })");
    // One open and one closed case, so that both statuses appear among the recent cases.
    const Json cases = Json::parse(R"([
        {"id": "c1", "number": "2026/17", "title": "Rent", "client": "Salim", "court": "Muscat", "status": "open"},
        {"id": "c2", "number": "2026/21", "title": "Lease", "client": "Aisha", "court": "Sohar", "status": "closed"}])");
    // The four read permissions go with the owner role, because blocks of the home are left out
    // when their permission is missing.
    signIn(officeUser(
        Json::array({ "cases.read", "clients.read", "sessions.read", "tasks.read" }), "OFFICE_OWNER"));
    for (const char *language : { "ar", "en" }) {
        // Set before the page is opened, so that each pass is drawn wholly in its own language.
        language_ = language;
        server_->route("GET", "/api/v1/dashboard", jsonReply(answer));
        server_->route("GET", "/api/v1/cases", jsonReply(test::listAnswer(cases, 2)));
        // Documents and tasks answer an empty list with a total of 0, so their requests succeed
        // without adding anything to the picture.
        for (const char *path : { "/api/v1/documents", "/api/v1/tasks" }) {
            server_->route("GET", path, jsonReply(test::listAnswer(Json::array(), 0)));
        }
        // Both home headers answer 404, so the pictures are taken without any header content from
        // the server.
        server_->route("GET", "/api/v1/office/home-header", jsonReply("{}", 404));
        server_->route("GET", "/api/v1/platform/home-header", jsonReply("{}", 404));
        // Built anew in each pass, because the options are moved into the page when it opens.
        ModulePageOptions options;
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        addOfficeHome(options, {});
        auto &page = open<ModulePage>(QStringLiteral("dashboard"), std::move(options), NamedPageFactory());
        page.window()->resize(1280, 900);
        QWidget *home = nullptr;
        // The home widget alone is not enough. The page must have finished loading and a recent
        // case must be on screen, otherwise the picture could be taken before the list of cases
        // arrived.
        ASSERT_TRUE(processUntil([&] {
            home = page.findChild<QWidget *>(QStringLiteral("office-home"));
            return home && !page.state().loading()
                && home->findChild<QWidget *>(QStringLiteral("recent-case")) != nullptr;
        }));
        // The language goes into the name, giving office_home_lists_ar and office_home_lists_en,
        // so the second pass does not overwrite the first.
        save(*home, QStringLiteral("office_home_lists_%1").arg(QLatin1String(language)));
        // The page is closed before the next pass opens another one in the other language.
        closePage();
    }
}

} // namespace
} // namespace rarade
