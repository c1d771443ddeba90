// The employee affairs hub as the program registers it: the shell's "hr" destination opens it for
// a member who may see their own record.
#include "app/administration/administration_page.h"
#include "app/administration/administration_page_controller.h"
#include "app/registry/application_pages.h"
#include "tests/registry/registered_page.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class AdministrationHubRegisteredTest : public test::ShellTest { };

TEST_F(AdministrationHubRegisteredTest, TheOwnerChoosingHrSeesEmployeeAffairs)
{
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("administration.self cases.read")));
    // A member without a record of their own gets 404 here. The page must still finish loading,
    // since the wait below ends only when loading() is false.
    server_->route("GET", "/api/v1/administration/me", jsonReply(R"({"error":{"code":"not_found"}})", 404));
    server_->route("GET", "/api/v1/administration/policy", jsonReply(R"({"version": 1})"));
    for (const char *path : { "/api/v1/administration/credentials", "/api/v1/hr/employees",
             "/api/v1/hr/leaves", "/api/v1/hr/holidays" }) {
        server_->route("GET", path, jsonReply(R"({"items": [], "total": 0})"));
    }
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("hr"));
    AdministrationPage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        // Looked up again on each turn, because shown() can find nothing until the hub is built.
        page = shown<AdministrationPage>(QString());
        return page && !page->controller().loading();
    }));
    bool titled = false;
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        // isVisibleTo(page) is false for a label inside a hidden part of the page, so a title that
        // exists but is not displayed does not count.
        titled = titled || (label->text() == QStringLiteral("Employee affairs") && label->isVisibleTo(page));
    }
    EXPECT_TRUE(titled);
    // Neither permission given at sign-in names a management right, yet the controller must report
    // a manager.
    EXPECT_TRUE(page->controller().manager());
    // The end of loading does not show which lists were read, so the request itself is checked.
    EXPECT_FALSE(requestsTo("/api/v1/hr/holidays").empty());
}

} // namespace
} // namespace rarade
