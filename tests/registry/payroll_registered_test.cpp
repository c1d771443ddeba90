// The salaries register and the employee registration as the program registers them: in the
// finance module's payroll section for an HR reader, and behind the HR module's "Add employee".
#include "app/administration/employee_registration.h"
#include "app/administration/employee_salaries.h"
#include "app/modules/module_page.h"
#include "app/registry/application_pages.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "app/ui/page/record_list_model.h"
#include "tests/registry/registered_page.h"
#include "tests/shell/shell_test.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Each path serves both to stub a route and to count its requests, so the two uses cannot drift
// apart.
const QByteArray salariesPath = "/api/v1/finance/employee-salaries";
const QByteArray leavesPath = "/api/v1/hr/leaves";

Json emptyList()
{
    return Json { { "items", Json::array() }, { "total", 0 } };
}

class PayrollRegisteredTest : public test::PageTest {
protected:
    // The other lists of the finance and HR modules get empty replies, so the salaries row is the
    // one record a test can meet.
    void SetUp() override
    {
        PageTest::SetUp();
        registerApplicationPages(pages_);
        for (const char *path : { "/api/v1/finance/ledger", "/api/v1/finance/claims",
                 "/api/v1/finance/court-fees", "/api/v1/hr/leaves", "/api/v1/hr/employees" }) {
            server_->route("GET", path, jsonReply(emptyList()));
        }
        server_->route("GET", "/api/v1/finance/summary", jsonReply(R"({"total_amount": "0.000"})"));
        server_->route("GET", "/api/v1/reports/finance", jsonReply(R"({"received": "0.000"})"));
        Json row = Json { { "employee_id", "7c1e4a90-2b3d-4f5e-8a6b-000000000001" },
            { "name", "Salim Al-Harthy" }, { "basic_salary", "300.000" }, { "gross", "300.000" },
            { "deduction", "0.000" }, { "total", "300.000" }, { "revision", 1 } };
        server_->route(
            "GET", salariesPath, jsonReply(Json { { "items", Json::array({ row }) }, { "total", 1 } }));
    }
    // Closes the page of an earlier call before signing in again, so each case builds its module
    // with its own permissions. Take the reference as good until the next call, which closes that
    // page.
    ModulePage &module(const char *key, Json permissions, const char *role = "FINANCE")
    {
        closePage();
        signIn(officeUser(std::move(permissions), role));
        auto &host = open<test::Registered>(pages_, "ModulePage", Json { { "module", key } });
        auto *page = qobject_cast<ModulePage *>(host.page);
        EXPECT_NE(page, nullptr);
        return *page;
    }

    ShellPages pages_;
};

// The first case adds hr.read and expects the register; the second has finance.read alone and
// expects the payroll section without it.
TEST_F(PayrollRegisteredTest, TheFinanceModuleShowsTheRegisterInPayrollOnlyForAnHrReader)
{
    const struct {
        Json permissions;
        bool shown;
    } cases[] = {
        { Json::array({ "finance.read", "hr.read" }), true },
        { Json::array({ "finance.read" }), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        // The request log runs on across the cases, so the count is taken before the page opens.
        // If the first case read the register once, the second starts at 1 and must end at 1, not
        // at 0.
        const size_t reads = requestsTo(salariesPath).size();
        ModulePage &page = module("finance", c.permissions);
        ASSERT_TRUE(
            processUntil([&] { return page.findChild<QWidget *>(QStringLiteral("ledger-payroll")); }));
        QWidget *payroll = page.findChild<QWidget *>(QStringLiteral("ledger-payroll"));
        auto *salaries = payroll->findChild<EmployeeSalaries *>();
        EXPECT_EQ(salaries != nullptr, c.shown);
        // Neither reader may meet a placeholder: without hr.read the register is simply absent.
        EXPECT_EQ(page.findChildren<NotInThisBuildPage *>().size(), 0);
        if (salaries) {
            // The row count means something once the state is loaded; before that the list may
            // still be empty.
            ASSERT_TRUE(processUntil(
                [&] { return salaries->controller().state().status == PageController::Status::loaded; }));
            EXPECT_EQ(salaries->controller().rows().rowCount(), 1);
            // The permissions of this case hold no hr.write, so the register is for reading.
            EXPECT_FALSE(salaries->controller().canEdit());
        } else {
            // The predicate is false throughout, so its result is not checked. The call stands
            // before the count so that a request still on its way has a chance to be logged.
            test::settlesWithoutWaiting([] { return false; });
            EXPECT_EQ(requestsTo(salariesPath).size(), reads);
        }
    }
}

// Awaits the push and drops its Json result, which turns it into the plain Task<> handed to
// launch. The task is taken by value, so it lives in the coroutine's frame until the push ends.
Task<> keep(Task<Json> push)
{
    co_await std::move(push);
}

// Through the shell, whose pushNamed runs a dialog registered by name.
class PayrollShellTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        server_->route("GET", leavesPath, jsonReply(emptyList()));
        server_->route("GET", "/api/v1/hr/employees", jsonReply(emptyList()));
    }
};

// Goes from the HR module's button to the dialog and back, and tells the repeated read by the
// number of requests for leaves.
TEST_F(PayrollShellTest, AddEmployeeOpensTheRegistrationAndACancelReadsTheListAgain)
{
    signIn(officeUser(Json::array({ "hr.read", "hr.write" }), "HR"));
    MainShell &shell = openShell();
    launch(&shell, keep(shell.pushNamed(QStringLiteral("ModulePage"), Json { { "module", "hr" } })),
        [](const ApiFailure &) {});
    QPushButton *add = nullptr;
    ASSERT_TRUE(processUntil([&] {
        // Several buttons may carry this name, so hidden ones are passed over and the last visible
        // one is taken.
        for (QPushButton *button : shell.findChildren<QPushButton *>(QStringLiteral("action-newEmployee"))) {
            if (button->isVisible()) {
                add = button;
            }
        }
        // The wait also asks for a first read of the leaves. Without it the count below could be
        // 0, and the page's first load would pass for the read after the cancel.
        return add != nullptr && !requestsTo(leavesPath).empty();
    }));
    EXPECT_EQ(add->text(), QStringLiteral("Add employee"));
    const size_t reads = requestsTo(leavesPath).size();
    add->click();
    EmployeeRegistrationDialog *dialog = nullptr;
    ASSERT_TRUE(processUntil([&] {
        // The dialog is looked for among the application's top-level widgets, and by type, because
        // it is a window of its own.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *shown = qobject_cast<EmployeeRegistrationDialog *>(widget);
                shown && shown->isVisible()) {
                dialog = shown;
            }
        }
        return dialog != nullptr;
    }));
    dialog->reject();
    // The comparison is strict: with one read before the click, a second must follow the cancel.
    EXPECT_TRUE(processUntil([&] { return requestsTo(leavesPath).size() > reads; }));
    // Cancelling must not send a registration.
    EXPECT_TRUE(requestsTo("/api/v1/hr/employees/register").empty());
}

} // namespace
} // namespace rarade
