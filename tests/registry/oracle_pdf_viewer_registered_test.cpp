// The library's PDF reader as the program registers it: the name the library's index and a legal
// unit push, with the file, its title and details, and its pages as arguments.
#include "app/library/oracle_pdf_viewer.h"
#include "app/registry/application_pages.h"
#include "tests/registry/registered_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

// The registry is filled once for each test, and the reader is opened from it by name, so the test
// covers both the registered name and the way its JSON arguments are read.
class OraclePdfViewerRegisteredTest : public test::PageTest {
protected:
    void SetUp() override
    {
        // The base sets up first, as its own preparation has to be in place before anything is
        // added here.
        PageTest::SetUp();
        registerApplicationPages(pages_);
    }

    ShellPages pages_;
};

TEST_F(OraclePdfViewerRegisteredTest, TheReaderTakesItsArgumentsByName)
{
    // The cases differ in which arguments are present. With 14 and 16 both pages are kept; with
    // only 3 the end stays unset; with neither, the reader starts at page 1 and has no end.
    const struct {
        const char *name;
        Json args;
        qint64 start;
        std::optional<qint64> end;
    } cases[] = {
        { "a unit's pages",
            Json { { "path", "/zeziv/collected-library/e1/file" }, { "title", "قانون العمل" },
                { "details", "مرسوم سلطاني 53/2023" }, { "start_page", 14 }, { "end_page", 16 } },
            14, 16 },
        { "a start page alone",
            Json { { "path", "/zeziv/collected-library/e1/file" }, { "title", "قانون العمل" },
                { "details", "" }, { "start_page", 3 } },
            3, std::nullopt },
        { "no start page", Json { { "path", "/zeziv/collected-library/e1/file" } }, 1, std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &host = open<test::Registered>(pages_, "OraclePdfViewer", c.args);
        // The cast gives null if the name opens a page of another type, so a wrong registration
        // fails here.
        auto *viewer = qobject_cast<OraclePdfViewer *>(host.page);
        ASSERT_NE(viewer, nullptr);
        const OraclePdfViewerArgs &args = viewer->controller().args();
        EXPECT_EQ(args.path, u"/zeziv/collected-library/e1/file");
        // The expected text comes from the case itself. The last case has no title or details, so
        // both must be empty.
        EXPECT_EQ(args.title, json::text(c.args, "title").value_or(QString()));
        EXPECT_EQ(args.details, json::text(c.args, "details").value_or(QString()));
        EXPECT_EQ(args.startPage, c.start);
        EXPECT_EQ(args.endPage, c.end);
    }
}

} // namespace
} // namespace rarade
