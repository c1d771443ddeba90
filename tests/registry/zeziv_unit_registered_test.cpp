// A legal unit as the program registers it: a hit of the library's index that is a unit opens its
// page in the shell, and the page's PDF button opens the library's reader over it.
#include "app/library/collected_library_page.h"
#include "app/library/oracle_pdf_viewer.h"
#include "app/library/zeziv_unit_page.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class RegisteredZezivUnit : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
    }
};

TEST_F(RegisteredZezivUnit, APassageHitOpensItsPageAndItsPdfButtonTheReader)
{
    Json hit = Json::object();
    // The id joins a source entry and a page, "ref-9" and "p37". The unit's route keeps the whole
    // id, while the reader's path further down needs "ref-9" alone.
    hit["id"] = "ref-9~p37";
    hit["title"] = "الوسيط في شرح قانون العمل";
    hit["match_scope"] = "source_passage";
    server_->route("GET", "/api/v1/zeziv/collected-library",
        jsonReply(
            Json { { "items", Json::array({ hit }) }, { "authorities", Json::array() }, { "total", 1 } }));
    // The unit repeats the hit's fields and adds its source: pages 37 and 38 of entry ref-9 must
    // come out again as the reader's arguments.
    Json item = hit;
    item["source_entry_id"] = "ref-9";
    item["start_page"] = 37;
    item["end_page"] = 38;
    item["file_sha256"] = std::string(64, 'c');
    server_->route("GET", "/api/v1/zeziv/collected-library/ref-9~p37/unit",
        jsonReply(Json { { "item", item }, { "page_number", 37 },
            { "text", "ومن حيث إن الطعن استوفى أوضاعه الشكلية." }, { "complete", true } }));
    signIn(officeUser(test::permissions("zeziv.read")));
    MainShell &shell = openShell();
    shell.choose(u"zeziv"_qs);
    library::CollectedLibraryPage *index = nullptr;
    // The page is looked up anew on each turn, since it appears only after the event loop has run;
    // waiting for it to be idle keeps its own first load from overlapping with the read.
    ASSERT_TRUE(processUntil([&] {
        index = shown<library::CollectedLibraryPage>(u"CollectedLibraryPage"_qs);
        return index && !index->controller().busy();
    }));
    index->controller().read(hit);
    library::ZezivUnitPage *unit = nullptr;
    ASSERT_TRUE(processUntil([&] {
        unit = shown<library::ZezivUnitPage>(u"ZezivUnitPage"_qs);
        return unit && unit->controller().unit().has_value();
    }));
    // The page keeps the hit it was opened with, not the fuller item the server answered.
    EXPECT_EQ(unit->controller().entry(), hit);
    auto *original = unit->findChild<QPushButton *>(u"zeziv-open-original"_qs);
    ASSERT_TRUE(original);
    original->click();
    OraclePdfViewer *reader = nullptr;
    ASSERT_TRUE(processUntil([&] {
        reader = window_->findChild<OraclePdfViewer *>();
        return reader && reader->isVisibleTo(window_.get());
    }));
    const OraclePdfViewerArgs &args = reader->controller().args();
    EXPECT_EQ(args.path, u"/zeziv/collected-library/ref-9/file"_qs);
    EXPECT_EQ(args.startPage, 37);
    EXPECT_EQ(args.endPage, 38);
}

} // namespace
} // namespace rarade
