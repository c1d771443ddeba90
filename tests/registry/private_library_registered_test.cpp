// The platform owner's private library and source directory as the program registers them: the
// routes "platformLibrary" and "platformSources" show them, and the private library pushes the
// collected library without the shell's sources and tools.
#include "app/library/collected_library_page.h"
#include "app/library/private_library_page.h"
#include "app/library/zeziv_source_directory_page.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// All three libraries get their replies before sign-in, so a page can load as soon as its route is
// chosen.
class RegisteredPrivateLibrary : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        server_->route(
            "GET", "/api/v1/platform/private-library", jsonReply(R"({"items": [], "version": 1})"));
        server_->route("GET", "/api/v1/zeziv/source-directory",
            jsonReply(R"({"items": [], "version": 1, "can_manage": true})"));
        // This list alone has an entry; the other two are empty but carry a version that shows
        // when they have loaded.
        server_->route("GET", "/api/v1/zeziv/collected-library",
            jsonReply(R"({"items": [{"id": "k1", "title": "قانون العمل"}], "authorities": [], "total": 1})"));
        // The string holds two permissions parted by a space: one for the platform's pages, one
        // for reading the library's endpoints.
        signIn(officeUser(test::permissions("platform.manage zeziv.read"), "PLATFORM_OWNER"));
    }
};

// Visits the source directory, then the private library, and from there pushes the collected
// library.
TEST_F(RegisteredPrivateLibrary, ThePlatformRoutesShowTheirPages)
{
    MainShell &shell = openShell();
    shell.choose(u"platformSources"_qs);
    ASSERT_TRUE(
        processUntil([&] { return shown<ZezivSourceDirectoryPage>(u"source-directory"_qs) != nullptr; }));
    // One visit must make exactly one request, so a repeated load would fail here.
    ASSERT_TRUE(processUntil([&] { return server_->requestCount("/api/v1/zeziv/source-directory") == 1; }));
    shell.choose(u"platformLibrary"_qs);
    PrivateZezivLibraryPage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shown<PrivateZezivLibraryPage>(u"private-library"_qs);
        // The version comes from the stubbed reply, so 1 means that the page has loaded and not
        // merely appeared.
        return page && page->controller().version() == 1;
    }));

    auto *collected = page->findChild<QPushButton *>(u"private-library-collected"_qs);
    ASSERT_TRUE(collected);
    // A real click goes through the button's own wiring, which is what pushes the next page.
    QTest::mouseClick(collected, Qt::LeftButton);
    library::CollectedLibraryPage *library = nullptr;
    ASSERT_TRUE(processUntil([&] {
        library = shown<library::CollectedLibraryPage>(u"CollectedLibraryPage"_qs);
        return library != nullptr;
    }));
    // The tools button must not exist at all here; a hidden one would fail as well.
    EXPECT_FALSE(library->findChild<QPushButton *>(u"library-tools"_qs));
}

} // namespace
} // namespace rarade
