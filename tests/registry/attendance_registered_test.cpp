// The timesheet, the own salary and the office's shifts by day as the program registers them: each
// opens by name and reads its own path, the timesheet for the employee named in its arguments.
#include "app/administration/employee_attendance.h"
#include "app/administration/own_salary.h"
#include "app/administration/work_attendance_history.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace rarade {
namespace {

using test::processUntil;

class RegisteredAttendance : public test::ShellTest { };

TEST_F(RegisteredAttendance, EachPieceOpensByNameAndReadsItsPath)
{
    registerApplicationPages(pages_);
    MainShell &shell = openShell();
    // A null employeeId means that the request must carry no employee_id at all, not an empty one.
    const struct {
        const char *name;
        Json args;
        QByteArray path;
        const char *employeeId;
    } cases[] = {
        { "EmployeeAttendancePanel", Json { { "employee_id", "e1" } },
            "/api/v1/administration/attendance/timesheet", "e1" },
        { "EmployeeAttendancePanel", Json::object(), "/api/v1/administration/attendance/timesheet", nullptr },
        { "OwnSalaryPanel", Json::object(), "/api/v1/administration/attendance/salary", nullptr },
        { "WorkAttendanceHistory", Json::object(), "/api/v1/work-attendance/shifts", nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Counted before the push because the first two rows read the same path. The timesheet's
        // request for "e1" is already recorded when the second row starts, so only a higher count
        // proves that the second page made its own read.
        const size_t before = requestsTo(c.path, "GET").size();
        // Launched rather than awaited, since the task lasts until the page is popped and nothing
        // here pops it.
        launch(&shell, untilPopped(shell.pushNamed(QString::fromLatin1(c.name), c.args)),
            [](const ApiFailure &) {});
        ASSERT_TRUE(processUntil([&] { return requestsTo(c.path, "GET").size() > before; }));
        // The latest request to the path is the one this row caused; earlier rows' requests stand
        // before it.
        const QUrlQuery query(QString::fromLatin1(requestsTo(c.path, "GET").back().query));
        EXPECT_EQ(query.hasQueryItem(QStringLiteral("employee_id")), c.employeeId != nullptr);
        if (c.employeeId) {
            EXPECT_EQ(query.queryItemValue(QStringLiteral("employee_id")), QString::fromLatin1(c.employeeId));
        }
    }
    // Pages of all three kinds are still in the shell, as each was pushed over the last and none
    // was closed.
    EXPECT_TRUE(shell.findChild<EmployeeAttendancePanel *>());
    EXPECT_TRUE(shell.findChild<OwnSalaryPanel *>());
    EXPECT_TRUE(shell.findChild<WorkAttendanceHistory *>());
}

} // namespace
} // namespace rarade
