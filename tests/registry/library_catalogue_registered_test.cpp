// The library page as the program registers it, in Arabic, for a session without the library's
// permission, as the public demo office is: its index at once, no web view.
#include "app/library/collected_library_page.h"
#include "app/library/library_html_panel.h"
#include "app/registry/application_pages.h"
#include "tests/registry/registered_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class RegisteredLibraryCatalogue : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        registerApplicationPages(pages_);
    }
    ShellPages pages_;
};

TEST_F(RegisteredLibraryCatalogue, ASessionWithoutTheLibrarysPermissionGetsTheIndex)
{
    language_ = "ar";
    signIn(officeUser(Json::array({ "cases.read", "sessions.read" })));
    server_->route("GET", "/api/v1/zeziv/collected-library",
        jsonReply(Json { { "items", Json::array() }, { "authorities", Json::array() }, { "total", 0 } }));
    ASSERT_TRUE(pages_.chromeViewMaker());
    auto &registered = open<test::Registered>(pages_, "CollectedLibraryPage", Json::object());
    auto *page = qobject_cast<library::CollectedLibraryPage *>(registered.page);
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->showWebLibrary());
    EXPECT_TRUE(page->index());
    EXPECT_FALSE(page->findChild<LibraryHtmlPanel *>());
    EXPECT_TRUE(processUntil([this] { return !requestsTo("/api/v1/zeziv/collected-library").empty(); }));
}

} // namespace
} // namespace rarade
