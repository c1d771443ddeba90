// A native page the desktop chrome's page draws itself, as the program registers it: it is built
// beneath the chrome's own list but hidden, and its silent refresh waits while it is.
#include "app/modules/module_page.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QTest>

namespace rarade::test {
namespace {

using DesktopHiddenPage = ShellTest;

TEST_F(DesktopHiddenPage, AHiddenNativeCasesPageSendsNoRefreshWhileTheChromesOwnListShows)
{
    registerApplicationPages(pages_);
    signIn(officeUser(permissions("cases.read")));
    server_->route("GET", "/api/v1/cases", jsonReply(R"({"items":[{"id":1,"title":"Salim"}],"total":1})"));
    MainShell &shell = openShell();
    shell.choose(u"cases"_qs);
    ModulePage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shown<ModulePage>(u"ModulePage"_qs);
        return page && !page->state().loading();
    }));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // The native list's own reads, its search first; the chrome's and the home's ask otherwise.
    const auto pageReads = [this] {
        size_t reads = 0;
        for (const FakeRequest &request : requestsTo("/api/v1/cases")) {
            reads += request.query.startsWith("q=") ? 1 : 0;
        }
        return reads;
    };
    const auto tick = [&](size_t due) {
        const size_t before = pageReads();
        time_.advance(ModulePageState::refreshInterval);
        processUntil([&] { return pageReads() - before >= due; });
        settle();
        return pageReads() - before;
    };
    EXPECT_EQ(tick(1), 1u) << "shown";

    // The chrome's page draws the cases list itself.
    auto *view = static_cast<FakeChromeView *>(shell.desktop()->view());
    view->post(QString::fromUtf8(R"({"action":"surface","native":false})"));
    settle();
    ASSERT_TRUE(page->parentWidget() && shell.desktop()->nativeSlot()->isAncestorOf(page));
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(tick(0), 0u) << "hidden";
    EXPECT_EQ(tick(0), 0u) << "still hidden";

    view->post(QString::fromUtf8(R"({"action":"surface","native":true})"));
    settle();
    EXPECT_EQ(tick(1), 1u) << "shown again";
}

} // namespace
} // namespace rarade::test
