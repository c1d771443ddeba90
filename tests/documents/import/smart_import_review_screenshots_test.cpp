/*
 * Drives the smart import review page against a fake server and saves three pictures of it for
 * each language. SetUp registers the replies and writes one file to a temporary folder; shoot then
 * opens the page, works through its controller and waits for each state before saving. The batch,
 * transfer and inspection steps run in this order on a single page, so each picture builds on the
 * state left by the one before. Both languages share the same server and folder within one test.
 */
#include "app/documents/import/smart_import_review_page.h"
#include "app/offline/word_document.h"
#include "tests/support/screenshot_test.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>

namespace rarade::documents {
namespace {

using test::processUntil;

// Takes the files by value, so the coroutine frame owns them even if the task is resumed after the
// caller's locals are gone. The folder variant below does the same.
Task<std::vector<PickedFile>> answerFiles(std::vector<PickedFile> files)
{
    co_return files;
}

Task<std::optional<QString>> answerFolder(std::optional<QString> folder)
{
    co_return folder;
}

// The bytes are not part of the reply; only their SHA-256 and length are. A file in the picked
// folder can therefore correspond to a candidate under a different name.
Json candidate(
    const char *id, const char *name, const char *status, const char *hint, const QByteArray &bytes)
{
    return Json { { "id", id }, { "display_name", name }, { "classification", "Memorandum" },
        { "case_hint", hint }, { "status", status }, { "selected_case_id", "case-1" },
        { "sha256", offline::wordBytesHash(bytes).toStdString() }, { "byte_length", bytes.size() } };
}

// The review in both languages: a batch with its candidates, a folder transfer under way (its
// second upload held), and the results of a power-of-attorney inspection.
class SmartImportReviewScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before the rest of the preparation runs.
        if (IsSkipped()) {
            return;
        }
        server_->route("GET", "/api/v1/smart-import/batches",
            test::jsonReply(Json { { "items",
                Json::array({ Json { { "id", "b1" }, { "mode", "INITIAL" }, { "state", "REVIEW" },
                                  { "created_at", "2026-12-28T09:30:00+04:00" } },
                    Json { { "id", "b0" }, { "mode", "MANUAL" }, { "state", "CLOSED" },
                        { "created_at", "2026-12-20T11:05:00+04:00" } } }) } }));
        server_->route("GET", "/api/v1/smart-import/batches/b1/candidates",
            test::jsonReply(
                Json { { "items",
                           Json::array({ candidate("c1", "Lease memo.pdf", "ASSIGNED", "C-2024-118", "one"),
                               candidate("c2", "Court ruling scan.png", "PROPOSED", "C-2023-007", "two"),
                               candidate("c3", "Old contract.docx", "DISCARDED", "", "three") }) },
                    { "total", 3 } }));
        server_->route(
            "POST", "/api/v1/smart-import/candidates/c1/upload", test::jsonReply(R"({"status":"IMPORTED"})"));
        Json rows = Json::array();
        // Gives page ranges 1 to 3, 4 to 6 and 7 to 9 with references POA-2024 to POA-2026, in
        // line with the 9 pages reported below.
        for (int i = 0; i < 3; ++i) {
            rows.push_back(Json { { "reference", "POA-" + std::to_string(2024 + i) },
                { "start_page", 1 + 3 * i }, { "end_page", 3 + 3 * i },
                { "candidate", Json { { "principals", Json::array({ "a", "b" }) } } } });
        }
        server_->route("POST", "/api/v1/smart-import/poa/inspect",
            test::jsonReply(Json { { "pages", 9 }, { "candidates", rows } }));
        // Holds the same three bytes, "one", that candidate c1 was hashed from, although c1 is
        // displayed as "Lease memo.pdf". The QFile closes at the end of SetUp, so the content is
        // written out before the page looks into the folder.
        QFile one(tree_.filePath(QStringLiteral("memo.pdf")));
        ASSERT_TRUE(one.open(QIODevice::WriteOnly));
        one.write("one");
    }
    // A failed ASSERT leaves this function but not the test, so the second language is still
    // attempted.
    void shoot(const char *language)
    {
        language_ = language;
        SmartImportReviewOptions options;
        // Answers at once in place of a file dialog. The size is set by hand and has to equal the
        // length of the bytes: "%PDF-1.4" has 8.
        options.pickPdf = [](QWidget *) {
            PickedFile file;
            file.name = QStringLiteral("poa.pdf");
            file.bytes = QByteArray("%PDF-1.4");
            file.size = 8;
            return answerFiles({ file });
        };
        options.pickFolder = [this](QWidget *, QString) { return answerFolder(tree_.path()); };
        auto &page = open<SmartImportReviewPage>(std::move(options));
        page.resize(720, 1100);
        SmartImportReviewController &c = page.controller();
        ASSERT_TRUE(processUntil([&] { return c.batches().rowCount() == 2; }));
        c.setConsent(true);
        c.openBatch(QStringLiteral("b1"));
        // The rows alone are not enough: the picture should show the page once it is no longer
        // busy.
        ASSERT_TRUE(processUntil([&] { return c.candidates().rowCount() == 3 && !c.review().busy; }));
        const QString suffix = QLatin1String(language);
        // The whole column, below the fold too.
        QWidget *content = page.findChild<QScrollArea *>()->widget();
        save(*content, QStringLiteral("smart-import-batch-") + suffix);

        // Replaces the immediate reply registered in SetUp. While this one is held the upload
        // cannot finish, which keeps the transfer on screen for the picture.
        test::FakeReply held = test::jsonReply(R"({"status":"IMPORTED"})");
        held.holdUntilReleased = true;
        server_->route("POST", "/api/v1/smart-import/candidates/c1/upload", held);
        c.uploadReviewedFolder();
        ASSERT_TRUE(
            processUntil([&] { return !requestsTo("/api/v1/smart-import/candidates/c1/upload").empty(); }));
        save(*content, QStringLiteral("smart-import-transfer-") + suffix);
        // Lets the held reply go; the transfer must end before the inspection starts, or the last
        // picture would show both.
        server_->releaseAll();
        ASSERT_TRUE(processUntil([&] { return !c.review().transferRunning && !c.review().busy; }));

        c.inspectPoaPdf();
        // The page count stays the sign that the reply has arrived; the fake server reports 9.
        ASSERT_TRUE(processUntil([&] { return c.review().poaPages > 0 && !c.review().busy; }));
        save(*content, QStringLiteral("smart-import-poa-") + suffix);
        if (QLatin1String(language) == QLatin1String("ar")) {
            EXPECT_TRUE(test::laidOutRightToLeft(&page));
        }
        // Ends the use of content, which belongs to the page, before the next call opens a new
        // one.
        closePage();
    }
    // A member of the fixture, so the folder stays in place for both languages and for the folder
    // picker that returns its path.
    QTemporaryDir tree_;
};

TEST_F(SmartImportReviewScreenshots, BatchTransferAndPoaInBothLanguages)
{
    shoot("en");
    shoot("ar");
}

} // namespace
} // namespace rarade::documents
