// The administration pages and dialogs under the names their callers ask for: the settings hub's
// governance panels, the finance body's salaries register with the employee profile it opens, the
// HR module's employee registration, the timesheet, own salary and office shifts by day, and the
// shell's employee affairs hub.
#include "app/registry/feature_pages.h"

#include "app/administration/administration_page.h"
#include "app/administration/employee_attendance.h"
#include "app/administration/employee_profile.h"
#include "app/administration/employee_registration.h"
#include "app/administration/employee_salaries.h"
#include "app/administration/governance_security_panel.h"
#include "app/administration/identity_registry_card.h"
#include "app/administration/own_salary.h"
#include "app/administration/reviewed_agreements_panel.h"
#include "app/administration/work_attendance_history.h"
#include "app/shell/shell_pages.h"
#include "app/ui/form_labels.h"
#include "app/ui/page/page_context.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

Task<Json> registeredAnswer(Task<bool> registration)
{
    const bool registered = co_await std::move(registration);
    co_return Json(registered);
}

} // namespace

void registerAdministrationPages(ShellPages &pages)
{
    // The hub passes its language; the context it makes them with is already in that language.
    pages.addPage(QStringLiteral("IdentityRegistryCard"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new IdentityRegistryCard(context, parent);
        });
    pages.addPage(QStringLiteral("GovernanceSecurityPanel"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new GovernanceSecurityPanel(context, parent);
        });
    pages.addPage(QStringLiteral("ReviewedAgreementsPanel"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new ReviewedAgreementsPanel(context, parent);
        });
    // The finance body's payroll section asks with its language.
    pages.addPage(QStringLiteral("EmployeeSalaries"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            const bool arabic = json::boolean(args, "arabic").value_or(context.isArabic());
            return new EmployeeSalaries(context.withStrings(Strings::forLanguage(arabic)), parent);
        });
    // The salaries register pushes it untitled with its language; the bar follows the page's title.
    pages.addPage(QStringLiteral("EmployeeProfilePage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            const bool arabic = json::boolean(args, "arabic").value_or(context.isArabic());
            return new EmployeeProfilePage(context.withStrings(Strings::forLanguage(arabic)),
                forms::textForm(json::find(args, "employee_id")), parent);
        });
    // Without an "employee_id" the timesheet is the signed-in member's own.
    pages.addPage(QStringLiteral("EmployeeAttendancePanel"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            const QString employeeId = forms::textForm(json::find(args, "employee_id"));
            return new EmployeeAttendancePanel(
                context, employeeId.isEmpty() ? std::nullopt : std::optional<QString>(employeeId), parent);
        });
    pages.addPage(QStringLiteral("OwnSalaryPanel"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new OwnSalaryPanel(context, parent);
        });
    pages.addPage(QStringLiteral("WorkAttendanceHistory"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new WorkAttendanceHistory(context, parent);
        });
    // The HR module's "Add employee" opens it by name and reloads whatever it answers.
    pages.addDialog(QStringLiteral("registerStaff"),
        [](QWidget *parent, const PageContext &context, const PageArgs &) -> Task<Json> {
            return registeredAnswer(registerStaff(parent, context));
        });
    // The shell's "hr" destination, keyed by server, office, user and language.
    pages.addPage(QStringLiteral("AdministrationPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new AdministrationPage(context, parent);
        });
}

} // namespace rarade
