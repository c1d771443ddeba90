// What linked branches share as the program registers it: the platform owner's complaints
// destination opens the complaints page, and the cases module's bar the unified case browser.
#include "app/branches/branch_complaints.h"
#include "app/branches/branch_complaints_controller.h"
#include "app/branches/unified_case_browser.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Reaches two branch pages through the registered names. The complaints page is opened from its
// destination in a signed-in shell and must load its list from the server. The case browser is
// built straight from its factory, without a shell, to see how its arguments set its kind and
// title.
class RegisteredUnifiedBranchPages : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
    }
};

TEST_F(RegisteredUnifiedBranchPages, ThePlatformOwnersComplaintsDestinationOpensItsPage)
{
    server_->route("GET", "/api/v1/branches/platform/complaints",
        jsonReply(R"({"items":[{"id":"c1","source_serial":"00001","target_serial":"00002"}]})"));
    signIn(officeUser(test::permissions("platform.manage"), "PLATFORM_OWNER"));
    MainShell &shell = openShell();
    shell.choose(u"platformBranchComplaints"_qs);
    PlatformBranchComplaints *page = nullptr;
    // The page exists before its answer does, so the wait also covers loading; the single item in
    // the reply then makes one row.
    ASSERT_TRUE(processUntil([&] {
        page = shown<PlatformBranchComplaints>(u"PlatformBranchComplaints"_qs);
        return page && !page->controller().loading();
    }));
    EXPECT_EQ(page->controller().complaints().rowCount(), 1);
}

TEST_F(RegisteredUnifiedBranchPages, TheBrowserTakesItsKindFromItsArguments)
{
    const ShellPages::PageFactory *make = pages_.page(u"UnifiedCaseBrowser"_qs);
    ASSERT_TRUE(make);
    // The last row gives no kind and must fall back to "cases", with the same title as when that
    // kind is named.
    const struct {
        Json args;
        const char *kind;
        const char *title;
    } cases[] = {
        { { { "kind", "sessions" } }, "sessions", "Sessions · Branch linking" },
        { { { "kind", "clients" } }, "clients", "Clients · Branch linking" },
        { { { "kind", "cases" } }, "cases", "Authorized unified cases" },
        { Json::object(), "cases", "Authorized unified cases" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // The factory returns a raw pointer, and the unique_ptr deletes each browser before the
        // next one is built.
        std::unique_ptr<QWidget> page((*make)(context(), c.args, nullptr));
        auto *browser = qobject_cast<UnifiedCaseBrowser *>(page.get());
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->controller().kind(), QString::fromUtf8(c.kind));
        // The titles hold a "·", which takes two bytes in UTF-8, so they are decoded as UTF-8 and
        // not as Latin-1.
        EXPECT_EQ(browser->windowTitle(), QString::fromUtf8(c.title));
    }
}

} // namespace
} // namespace rarade
