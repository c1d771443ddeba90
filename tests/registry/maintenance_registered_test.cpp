// The maintenance page as the program registers it: the owner's side from the shell's row and the
// settings workspace's tab, the support staff's side when pushed by name with "staff_side".
#include "app/office/maintenance_controller.h"
#include "app/office/maintenance_page.h"
#include "app/registry/application_pages.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "tests/registry/registered_page.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class MaintenanceRegisteredTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        signIn(officeUser(test::permissions("maintenance.approve cases.read")));
        server_->route("GET", "/api/v1/maintenance/requests",
            jsonReply(R"({"items":[{"id":"r-1","lifecycle_state":"WAITING_APPROVAL","consent_id":"c-1"}]})"));
    }
    // The side a page shows: true for the staff's, false for the owner's with its local card.
    static ::testing::AssertionResult side(MaintenancePage *page, bool staff)
    {
        if (!page) {
            return ::testing::AssertionFailure() << "no maintenance page";
        }
        const bool card = page->localMaintenance() != nullptr;
        const bool request = page->findChild<QPushButton *>(QStringLiteral("requestMaintenance")) != nullptr;
        if (page->controller().staffSide() != staff || card == staff || request != staff) {
            return ::testing::AssertionFailure() << "staff side " << page->controller().staffSide()
                                                 << ", card " << card << ", request button " << request;
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(MaintenanceRegisteredTest, TheShellsRowShowsTheOwnersSide)
{
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("maintenance"));
    MaintenancePage *page = nullptr;
    // Loaded once the request's card stands: the page is not loading before its first read either,
    // and a card list drawn again keeps the old cards hidden until they go.
    const auto approveShown = [&] {
        for (QPushButton *button : page->findChildren<QPushButton *>(QStringLiteral("reviewApprove"))) {
            if (button->isVisibleTo(page)) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(processUntil([&] {
        page = shown<MaintenancePage>(QString());
        return page && !page->controller().loading() && approveShown();
    }));
    EXPECT_TRUE(side(page, false));
}

TEST_F(MaintenanceRegisteredTest, TheWorkspaceTabShowsTheOwnersSideAndAPushByNameTheStaffs)
{
    auto &workspace = open<test::Registered>(
        pages_, "OfficeSettingsWorkspace", Json { { "initial_tab", "maintenance" } });
    ASSERT_NE(workspace.page, nullptr);
    EXPECT_EQ(workspace.page->findChild<NotInThisBuildPage *>(), nullptr);
    EXPECT_TRUE(side(workspace.page->findChild<MaintenancePage *>(), false));
    closePage();

    for (const bool staff : { true, false }) {
        SCOPED_TRACE(staff);
        auto &pushed = open<test::Registered>(pages_, "MaintenancePage", Json { { "staff_side", staff } });
        auto *page = qobject_cast<MaintenancePage *>(pushed.page);
        EXPECT_TRUE(side(page, staff));
        EXPECT_EQ(page->windowTitle(), QStringLiteral("Secure technical maintenance"));
        closePage();
    }
}

} // namespace
} // namespace rarade
