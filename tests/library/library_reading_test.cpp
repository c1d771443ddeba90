/*
 * Checks which reader readEntry picks for a library entry and what it passes on: a pushed page for
 * units, a dialog for a PDF or for plain text, or a notice when the file cannot be fetched. The
 * entry's match_scope and file_sha256 steer the choice, and its id supplies the path and the page.
 * Outcomes are read from the recorded navigation requests, the notices and the dialogs found under
 * a host page. The second test repeats the PDF case with direct downloads, where a viewer page is
 * pushed instead of a dialog.
 */
#include "app/library/collected_text_dialog.h"
#include "app/library/library_pdf.h"
#include "app/library/library_reading.h"
#include "tests/documents/page_fixtures.h"
#include "tests/library/library_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade::library {
namespace {

using test::jsonReply;
using test::NavigationRequest;
using test::processUntil;

class ReadEntryTest : public test::PageTest {
protected:
    test::ReaderHost &host() { return open<test::ReaderHost>(); }
    void serveFile(const char *path) const
    {
        server_->route("GET", path,
            test::FakeReply { .headers = { { "Content-Type", "application/pdf" } }, .body = test::a4Pdf(1) });
    }

    test::LibraryFakes fakes_;
};

TEST_F(ReadEntryTest, OpensEachEntryInItsReader)
{
    enum class Reader { unit, pdf, failedPdf, text };
    // The scope is looked at before the file: k1~p4 has a stored file and still opens as a unit. A
    // file without such a scope opens as a PDF, and an entry with neither reads as text.
    const struct {
        const char *name;
        Json entry;
        Reader reader;
    } rows[] = {
        { "a passage of a stored source is a unit even with its file",
            Json { { "id", "k1~p4" }, { "match_scope", "source_passage" }, { "file_sha256", "ab" } },
            Reader::unit },
        { "a complete judgment", Json { { "id", "j7.j12-14" }, { "match_scope", "complete_judgment" } },
            Reader::unit },
        { "a stored original alone opens its PDF", Json { { "id", "k2~p9" }, { "file_sha256", "ab" } },
            Reader::pdf },
        { "an original that cannot be fetched", Json { { "id", "gone" }, { "file_sha256", "ab" } },
            Reader::failedPdf },
        { "anything else reads as text", Json { { "id", "t1" }, { "match_scope", "title" } }, Reader::text },
    };
    // The path has k2 while the entry's id is k2~p9, so the passage suffix must be cut off before
    // the file is requested.
    serveFile("/api/v1/zeziv/collected-library/k2/file");
    server_->route("GET", "/api/v1/zeziv/collected-library/gone/file", test::FakeReply { .status = 404 });
    server_->route("GET", "/api/v1/zeziv/collected-library/t1/text",
        jsonReply(R"({"text": "المادة 1", "total": 8, "status": "ready"})"));
    for (const auto &row : rows) {
        test::ReaderHost &page = host();
        // The navigator and the notices are shared by all rows. Without clearing them, a push or
        // notice from an earlier row would count for this one.
        navigator_.requests.clear();
        notices_.clear();
        readEntry(*page.controller, row.entry, fakes_.options());
        switch (row.reader) {
        case Reader::unit:
            ASSERT_EQ(navigator_.requests.size(), 1u) << row.name;
            EXPECT_EQ(navigator_.requests.front(),
                (NavigationRequest { NavigationRequest::Kind::pushNamed, QStringLiteral("ZezivUnitPage"),
                    Json { { "entry", row.entry } } }))
                << row.name;
            EXPECT_FALSE(page.findChild<QDialog *>()) << row.name;
            break;
        case Reader::pdf:
            // The PDF dialog appears only once the file has arrived, hence the wait. The text
            // dialog below is expected as soon as readEntry returns.
            EXPECT_TRUE(processUntil([&] { return page.findChild<LibraryPdfDialog *>() != nullptr; }))
                << row.name;
            EXPECT_TRUE(navigator_.requests.empty()) << row.name;
            break;
        case Reader::failedPdf:
            EXPECT_TRUE(processUntil([&] { return !notices_.isEmpty(); })) << row.name;
            EXPECT_EQ(notices_,
                QStringList { QStringLiteral("Could not open the complete original. Please retry.") });
            EXPECT_FALSE(page.findChild<QDialog *>()) << row.name;
            break;
        case Reader::text:
            EXPECT_TRUE(page.findChild<CollectedTextDialog *>()) << row.name;
            EXPECT_TRUE(navigator_.requests.empty()) << row.name;
            break;
        }
        // Each row gets its own host. Dialogs are looked up beneath it, so one left by an earlier
        // row cannot satisfy a later check.
        closePage();
    }
    // The original is downloaded exactly once over all the rows.
    EXPECT_EQ(requestsTo("/api/v1/zeziv/collected-library/k2/file", "GET").size(), 1u);
}

TEST_F(ReadEntryTest, WithDirectDownloadsTheOriginalGoesToTheByteRangeReaderAtItsPage)
{
    // Direct storage has to be set up before the host opens and the entry is read, since it
    // changes where the PDF goes.
    signInWithDirectStorage(officeUser(Json::array({ "zeziv.read" })));
    test::ReaderHost &page = host();
    const Json entry { { "id", "k12~p45" }, { "title", "قانون الجزاء" },
        { "publishing_authority", "وزارة العدل والشؤون القانونية" }, { "file_sha256", "ab" } };
    readEntry(*page.controller, entry, fakes_.options());
    ASSERT_TRUE(processUntil([this] { return !navigator_.requests.empty(); }));
    const NavigationRequest &push = navigator_.requests.front();
    EXPECT_EQ(push.kind, NavigationRequest::Kind::pushNamed);
    EXPECT_EQ(push.target, QStringLiteral("OraclePdfViewer"));
    // The id k12~p45 is split in two: k12 goes into the path and 45 becomes the start page. The
    // details are the title and the authority on separate lines, and the end page is passed as
    // null, not left out.
    EXPECT_EQ(push.args,
        (Json { { "path", "/zeziv/collected-library/k12/file" }, { "title", "قانون الجزاء" },
            { "details", "قانون الجزاء\nوزارة العدل والشؤون القانونية" }, { "start_page", 45 },
            { "end_page", nullptr } }));
    // The file itself is not requested here; the viewer just gets its path.
    EXPECT_TRUE(requestsTo("/api/v1/zeziv/collected-library/k12/file").empty());
}

} // namespace
} // namespace rarade::library
