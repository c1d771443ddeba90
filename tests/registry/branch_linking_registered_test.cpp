// The branch linking page as the program registers it: from the owner's "branches" destination and
// from the settings workspace's branches tab, in place of the not-in-this-build page.
#include "app/branches/branch_linking_controller.h"
#include "app/branches/branch_linking_page.h"
#include "app/registry/application_pages.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "tests/registry/registered_page.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class BranchLinkingRegisteredTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because the lines below use its page registry and
        // server.
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        signIn(officeUser(test::permissions("branches.manage cases.read")));
        // Routed before any test opens a page, so the page's first read finds an answer: an office
        // that may manage branches and has none of its own yet.
        server_->route(
            "GET", "/api/v1/branches/access", jsonReply(R"({"can_manage":true,"own_branches":[]})"));
    }
};

TEST_F(BranchLinkingRegisteredTest, TheShellsRowOpensThePage)
{
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("branches"));
    BranchLinkingPage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shown<BranchLinkingPage>(QString());
        // A page that is found but still loading keeps the wait going, so the title is read only
        // after loading has ended.
        return page && !page->controller().loading();
    }));
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Branch linking"));
}

TEST_F(BranchLinkingRegisteredTest, TheWorkspaceTabOpensThePage)
{
    // The tab is picked by the initial_tab argument, with no click on the tab bar.
    auto &workspace
        = open<test::Registered>(pages_, "OfficeSettingsWorkspace", Json { { "initial_tab", "branches" } });
    ASSERT_NE(workspace.page, nullptr);
    // Both checks are needed: the first shows that the placeholder is gone, the second that the
    // real page took its place.
    EXPECT_EQ(workspace.page->findChild<NotInThisBuildPage *>(), nullptr);
    EXPECT_NE(workspace.page->findChild<BranchLinkingPage *>(), nullptr);
}

} // namespace
} // namespace rarade
