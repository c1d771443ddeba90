/*
 * Drives the PDF reader into four states, once per language, and saves a picture of its window in
 * each. A scripted office node decides the state: a step resets it, gives it one kind of answer,
 * opens the reader, then waits on the controller or on the ranges asked before saving. The steps
 * share one node and one session, so the reset keeps the last step's answers out of the next
 * picture.
 */
#include "tests/library/oracle_pdf_book.h"
#include "tests/library/oracle_pdf_viewer_fixture.h"
#include "tests/support/screenshot_test.h"

#include "app/documents/view/pdf_preview.h"
#include "app/net/demo/demo_office_files.h"

// Pictures of the reader to look at, in Arabic and English: the node's page pictures, a page
// rendered here, the opening overlay while a range is held, and the failure overlay.
namespace rarade::test {
namespace {

QByteArray demoBook()
{
    return demo::libraryBookPdf("Civil Transactions Law - Royal Decree 29/2013", 24);
}

// The demo book's page as the node renders it: 1600 pixels wide, as a PNG.
QByteArray nodePicture(int page)
{
    auto pages = runToEnd(PdfPages::open(demoBook()));
    // Pages count from 1 here and the renderer's index from 0, so page 3 is rendered as index 2.
    const QImage image = runToEnd(pages->renderWidth(page - 1, 1600));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class OraclePdfViewerScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip raised in the base set-up returns only from that function, so it is tested again
        // before the sign-in.
        if (IsSkipped()) {
            return;
        }
        signIn();
    }
    void TearDown() override
    {
        // Answers still held, as after a stop in the loading step, are let go before the base
        // takes its part down.
        office_.node.releaseAll();
        ScreenshotTest::TearDown();
    }
    void signIn()
    {
        session_ = signedInSession(*server_, startedVault(*server_),
            officeUser(Json::array({ "zeziv.read" })), sessionTime_, office_.clientOptions());
    }
    OraclePdfViewer &shown(qint64 page)
    {
        auto &viewer = open<OraclePdfViewer>(readerArgs(page));
        viewer.window()->resize(1100, 760);
        return viewer;
    }

    ReaderOfficeNode office_;
    ManualTime sessionTime_;
};

TEST_F(OraclePdfViewerScreenshots, ReaderInBothLanguages)
{
    const QByteArray picture = nodePicture(3);
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        const QString suffix = QStringLiteral("_") + QString::fromLatin1(language);

        office_.script([&](ReaderNode &node) {
            node.reset();
            node.pages = 24;
            node.pictureBody = picture;
        });
        auto &images = shown(3);
        ASSERT_TRUE(processUntil([&] { return !images.controller().image().isNull(); }));
        save(*images.window(), QStringLiteral("oracle_pdf_page_images") + suffix);

        office_.script([&](ReaderNode &node) {
            node.reset();
            node.file = demoBook();
        });
        auto &document = shown(3);
        ASSERT_TRUE(processUntil([&] { return document.controller().pageCount() > 0; }));
        // The zoom step asks for a new render, so the wait for idle has to come after it.
        document.controller().zoom(-1);
        ASSERT_TRUE(processUntil([&] { return !document.controller().busy(); }));
        save(*document.window(), QStringLiteral("oracle_pdf_document") + suffix);

        office_.script([&](ReaderNode &node) {
            node.reset();
            node.file = largeBook();
            node.holdMiddle = true;
        });
        auto &loading = shown(150);
        ASSERT_TRUE(
            processUntil([&] { return office_.rangeStarts().size() >= 3; }, std::chrono::seconds(120)));
        save(*loading.window(), QStringLiteral("oracle_pdf_loading") + suffix);
        // The reader closes before the held ranges are released, so their late answers cannot
        // change the picture's state or reach the failure step.
        closePage();
        office_.node.releaseAll();

        office_.script([&](ReaderNode &node) {
            node.reset();
            node.file = largeBook();
            node.refuseMiddle = true;
        });
        auto &failed = shown(150);
        ASSERT_TRUE(processUntil(
            [&] { return failed.controller().failure().has_value(); }, std::chrono::seconds(120)));
        save(*failed.window(), QStringLiteral("oracle_pdf_failed") + suffix);
    }
}

} // namespace
} // namespace rarade::test
