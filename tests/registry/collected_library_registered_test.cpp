// The legal library as the program registers it: the shell's "zeziv" route shows its index in the
// first tab, and its sources and tools open the zeziv module over it.
#include "app/library/collected_library_page.h"
#include "app/library/collected_text_dialog.h"
#include "app/registry/application_pages.h"
#include "app/ui/page/record_list_model.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// The two tests start from the shell and reach the library by different ways, through the route's
// first tab and through a dialog opened by name. Both use the application's own registrations, so
// a name or an argument changed there shows up here.
class RegisteredLibrary : public test::ShellTest {
protected:
    void SetUp() override
    {
        // The base setup comes first because the next lines already use the pages_ and server_
        // that it owns.
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        // The index answers with a single entry, and that is where the row count of 1 in the route
        // test comes from.
        server_->route("GET", "/api/v1/zeziv/collected-library",
            jsonReply(R"({"items": [{"id": "k1", "title": "قانون العمل"}], "authorities": [], "total": 1})"));
    }
};

TEST_F(RegisteredLibrary, TheZezivRouteShowsTheIndexInTheFirstTab)
{
    signIn(officeUser(test::permissions("zeziv.read")));
    MainShell &shell = openShell();
    shell.choose(u"zeziv"_qs);
    library::CollectedLibraryPage *page = nullptr;
    // The page is looked up again on each pass because it may not exist yet. Waiting for the
    // controller to be idle keeps the row count from being read before the index has answered.
    ASSERT_TRUE(processUntil([&] {
        page = shown<library::CollectedLibraryPage>(u"CollectedLibraryPage"_qs);
        return page && !page->controller().busy();
    }));
    auto *tabs = shown<QTabWidget>(u"shell-tabs"_qs);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // A current index of 0 says only which tab is open. The ancestor check ties the library page
    // to that tab.
    EXPECT_TRUE(tabs->widget(0)->isAncestorOf(page));
    EXPECT_EQ(page->controller().items().rowCount(), 1);
    auto *tools = page->findChild<QPushButton *>(u"library-tools"_qs);
    ASSERT_TRUE(tools);
}

TEST_F(RegisteredLibrary, AnEntrysTextOpensByNameWithTheEntryAsItsArguments)
{
    // The slash in the id "p/9" must travel as %2F. Sent raw, it would split the id into two path
    // segments and miss this route.
    server_->route("GET", "/api/v1/zeziv/collected-library/p%2F9/text",
        jsonReply(R"({"text": "المبدأ: التعويض يشمل ما فات من كسب.", "total": 33, "status": "ready"})"));
    MainShell &shell = openShell();
    // The pushed dialog is awaited in a launched task, so the test body can go on and inspect it
    // while it is open.
    launch(&shell,
        untilPopped(
            shell.pushNamed(u"CollectedTextDialog"_qs, Json { { "id", "p/9" }, { "title", "مبدأ قضائي" } })),
        [](const ApiFailure &) {});
    library::CollectedTextDialog *dialog = nullptr;
    ASSERT_TRUE(processUntil([&] {
        dialog = shell.findChild<library::CollectedTextDialog *>();
        return dialog && !dialog->controller().busy();
    }));
    EXPECT_EQ(dialog->controller().text(), u"المبدأ: التعويض يشمل ما فات من كسب."_qs);
    // Exactly one read: opening the dialog must not load the text twice.
    EXPECT_EQ(requestsTo("/api/v1/zeziv/collected-library/p%2F9/text", "GET").size(), 1u);
}

} // namespace
} // namespace rarade
