// The employee profile as the program registers it: pushed by name with the register's arguments
// it reads that employee's file in the language asked for, and the shell's bar follows its title.
#include "app/administration/employee_profile.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

namespace rarade {
namespace {

using test::FakeReply;
using test::processUntil;

class RegisteredEmployeeProfile : public test::ShellTest { };

TEST_F(RegisteredEmployeeProfile, ItOpensInTheLanguageAskedAndTheBarFollowsTheName)
{
    registerApplicationPages(pages_);
    const QByteArray path = "/api/v1/hr/employees/e1/profile";
    const Json profile { { "employee", Json { { "name", "مريم الكندية" } } }, { "events", Json::array() } };
    // The answer is held so that the bar can be checked before the employee's name is known, and
    // again after.
    server_->route("GET", path,
        FakeReply { .body = QByteArray::fromStdString(profile.dump()), .holdUntilReleased = true });
    server_->route("GET", "/api/v1/administration/achievements", FakeReply { .body = R"({"items": []})" });
    MainShell &shell = openShell();
    // The pushed page's task lasts until the page is popped, so it is launched and not awaited;
    // the test goes on while the page is open. A failure is ignored here, as the checks below
    // would show it.
    launch(&shell,
        untilPopped(shell.pushNamed(
            QStringLiteral("EmployeeProfilePage"), Json { { "employee_id", "e1" }, { "arabic", true } })),
        [](const ApiFailure &) {});
    EmployeeProfilePage *page = nullptr;
    // Waits for the request as well as the page, so that the release further down has a held read
    // to answer.
    ASSERT_TRUE(processUntil([&] {
        page = shell.findChild<EmployeeProfilePage *>();
        return page && !requestsTo(path, "GET").empty();
    }));
    EXPECT_EQ(page->controller().employeeId(), QStringLiteral("e1"));
    EXPECT_TRUE(page->controller().context().isArabic());
    auto *bar = shell.findChild<QLabel *>(QStringLiteral("pushed-page-title"));
    ASSERT_TRUE(bar);
    // With the profile still held, the bar shows the page's general Arabic title; the name
    // replaces it only after the release.
    EXPECT_EQ(bar->text(), QString::fromUtf8("ملف الموظف"));
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return bar->text() == QString::fromUtf8("مريم الكندية"); }));
    EXPECT_EQ(page->refreshButton()->toolTip(), QString::fromUtf8("تحديث"));
}

} // namespace
} // namespace rarade
