// Pictures of an employee's file for a person to look at: the profile as the office owner and as
// an HR user, and the certificates panel in both modes, in Arabic and in English, saved as PNG files
// into the folder named by RARADE_SCREENSHOT_DIR. Without that variable the test does nothing.
#include "app/administration/employee_certificates.h"
#include "app/administration/employee_profile.h"
#include "tests/administration/employee_file_test_support.h"
#include "tests/support/screenshot_test.h"

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// The amounts add up, so the pictures look like a real month. Basic 650.500 plus allowances of
// 150.000 and 75.000 gives the gross 875.500. Taking off the 10.000 deduction and adding the
// 12.500 bonus gives the net 878.000, and 3.000 percent of the gross is the 26.265 estimate.
// Nothing here computes them, so change them together.
Json profile(bool arabic)
{
    const auto pick = [arabic](const char *ar, const char *en) { return std::string(arabic ? ar : en); };
    return Json { { "employee",
                      Json { { "name", pick("مريم بنت علي الكندية", "Maryam Al-Kindi") },
                          { "job_title", pick("باحثة قانونية", "Legal researcher") },
                          { "birth_date", "1994-03-07" }, { "start_date", "2021-09-01" },
                          { "phone", "+968 9123 4567" }, { "email", "maryam@office.om" },
                          { "nationality", pick("عُمانية", "Omani") } } },
        { "salary",
            Json { { "basic_salary", "650.500" },
                { "allowances",
                    Json::array({ Json { { "name", pick("سكن", "Housing") }, { "amount", "150.000" } },
                        Json { { "name", pick("نقل", "Transport") }, { "amount", "75.000" } } }) },
                { "gross", "875.500" }, { "deduction", "10.000" }, { "revision", 3 } } },
        { "leave", Json { { "entitlement", "30" }, { "taken", "4.5" }, { "remaining", "25.500" } } },
        { "annual",
            Json { { "percent", "3.000" }, { "next_year", 2027 }, { "estimated_amount", "26.265" },
                { "revision", 4 } } },
        { "monthly",
            Json {
                { "month", "2026-12" }, { "bonus", "12.500" }, { "deduction", "0" }, { "net", "878.000" } } },
        { "events",
            Json::array({ Json { { "kind", "bonus" }, { "event_date", "2026-12-10" },
                              { "note", pick("إنجاز ملفات القضايا قبل موعدها", "Case files finished early") },
                              { "amount", "12.500" } },
                Json { { "kind", "warning" }, { "event_date", "2026-11-20" },
                    { "note", pick("تأخر عن موعد الجلسة", "Late to the hearing") },
                    { "amount", "0.000" } } }) } };
}

// One item has an attachment and one has none, and more items are announced, so a single picture
// covers both kinds of row and a list that goes on.
Json certificates(bool arabic)
{
    return Json {
        { "items",
            Json::array(
                { test::achievement("c1",
                      arabic ? "شهادة المحاماة أمام المحكمة العليا" : "Supreme Court bar admission", true),
                    test::achievement("c2",
                        arabic ? "دبلوم التحكيم التجاري" : "Commercial arbitration diploma", false) }) },
        { "has_more", true }
    };
}

class EmployeeFileScreenshots : public test::ScreenshotTest { };

// Nothing here judges the look of a page. The test fails only if a page does not finish loading,
// and the assertion then ends the whole test, so the pictures still to come are not made.
TEST_F(EmployeeFileScreenshots, ProfileAndCertificates)
{
    const std::string id = test::employeeId(4);
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        // The string_view makes this compare characters; two plain char pointers would compare
        // addresses.
        const bool arabic = language == std::string_view("ar");
        // Gives "-ar" or "-en", which keeps the second language from writing over the pictures of
        // the first.
        const QString suffix = QLatin1Char('-') + QLatin1String(language);
        server_->route(
            "GET", QByteArray("/api/v1/hr/employees/") + id.c_str() + "/profile", jsonReply(profile(arabic)));
        server_->route("GET", test::achievementsPath, jsonReply(certificates(arabic)));
        // The shift runs from 07:30 to 16:00, which is 8.5 hours or 30600 seconds, the same figure
        // as the day's entry and the total.
        server_->route("GET", "/api/v1/administration/attendance/timesheet",
            jsonReply(Json { { "worked_seconds", 30600 },
                { "worked_seconds_by_day", Json { { "2026-01-01", 30600 } } },
                { "shifts",
                    Json::array({ Json { { "started_local", "2026-01-01T07:30:00" },
                        { "ended_local", "2026-01-01T16:00:00" },
                        { "start_location",
                            Json { { "name", arabic ? "المقر الرئيسي" : "Head office" } } } } }) } }));
        // Both views carry the same permissions, so any difference between the two pictures comes
        // from the role alone.
        const struct {
            const char *name;
            Json permissions;
            const char *role;
        } views[] = {
            { "employee-profile-owner", Json::array({ "hr.read", "hr.write", "finance.write" }),
                "OFFICE_OWNER" },
            { "employee-profile-hr", Json::array({ "hr.read", "hr.write", "finance.write" }), "HR" },
        };
        for (const auto &view : views) {
            closePage();
            signIn(officeUser(view.permissions, view.role));
            auto &page = open<EmployeeProfilePage>(QString::fromStdString(id));
            page.window()->resize(900, 1900);
            // Section titles appear once the profile is in, but the certificates load by a request
            // of their own. Where the page has that panel, the wait covers it too, or the picture
            // could catch it half loaded. A page without the panel passes on the titles alone.
            ASSERT_TRUE(processUntil([&] {
                return !page.sectionTitles().isEmpty()
                    && (!page.achievements()
                        || page.achievements()->controller().state().status
                            == PageController::Status::loaded);
            }));
            save(*page.window(), QLatin1String(view.name) + suffix);
        }
        // No employee id opens the panel on the user's own certificates, and an id opens it on
        // that employee's. The signed-in user is the same in both modes.
        for (const bool own : { true, false }) {
            closePage();
            signIn(officeUser(Json::array({ "hr.read" }), "OFFICE_OWNER"));
            // The id is wrapped in an optional by hand because nullopt and a bare QString have no
            // common type for the conditional.
            auto &panel = open<EmployeeAchievementsPanel>(
                own ? std::nullopt : std::optional<QString>(QString::fromStdString(id)));
            panel.window()->resize(760, 420);
            ASSERT_TRUE(processUntil(
                [&] { return panel.controller().state().status == PageController::Status::loaded; }));
            // Produces names such as "certificates-own-ar" and "certificates-employee-en".
            save(*panel.window(),
                QStringLiteral("certificates-%1")
                        .arg(own ? QStringLiteral("own") : QStringLiteral("employee"))
                    + suffix);
        }
    }
}

} // namespace
} // namespace rarade
