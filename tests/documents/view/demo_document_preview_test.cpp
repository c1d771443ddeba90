// The demo office's documents as its visitor opens them: each kind's stored file in its own view.
#include "app/documents/pages/zoomable_image_view.h"
#include "app/documents/view/document_preview.h"
#include "app/documents/view/pdf_preview.h"
#include "app/documents/view/word_document_view.h"
#include "app/documents/view/word_document_view_controller.h"
#include "app/net/api/api_client.h"
#include "app/ui/forms/document_preview_loader.h"
#include "tests/documents/word_view_fixtures.h"
#include "tests/support/fake_report_desktop.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace rarade::test {
namespace {

// Opens documents of the public demo, signed in as its owner, and checks both the stored bytes and
// the view a visitor gets. One test downloads contents and decodes them directly, with no dialog.
// The other fetches a record, hands it to the preview dialog and inspects the viewer its loader
// chose. Both share the window that parents the dialogs and a single preview task, so one preview
// has to be closed and finished before the next is opened.
class DemoDocumentPreviewTest : public PageTest {
protected:
    void SetUp() override
    {
        openPublicDemoAsOwner();
        openWordThrough(*session_, folder_, opener_, time_);
        window_.resize(1280, 720);
        window_.show();
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion leaves its dialog open. Rejecting it here lets
        // the preview task end.
        if (auto *shown = window_.findChild<DocumentPreviewDialog *>()) {
            shown->reject();
        }
        // Deferred deletions are sent by hand because ordinary event processing does not deliver
        // them outside the loop that requested them. A test that opened no preview passes at once.
        processUntil([this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !preview_ || preview_->isReady();
        });
        preview_.reset();
        PageTest::TearDown();
    }

    Json record(int index)
    {
        return runToEnd(
            session_->api().get(QStringLiteral("/documents/demo-document-") + QString::number(index)));
    }
    QByteArray content(int index)
    {
        return runToEnd(
            session_->api().download(QStringLiteral("/documents/demo-document-%1/content").arg(index)));
    }
    // The preview of the record, once its load has ended.
    DocumentPreviewDialog &loaded(Json shown)
    {
        // The parent makes the dialog findable under the window. The desktop is passed by address,
        // so it has to outlive the task.
        DocumentPreviewOptions options;
        options.parent = &window_;
        options.desktop = &desktop_;
        preview_ = std::make_unique<Task<>>(previewDocument(context(), std::move(shown), options));
        DocumentPreviewDialog *dialog = nullptr;
        // Waits for any status other than loading, so a failed load ends the wait too and callers
        // check the status themselves.
        EXPECT_TRUE(processUntil([&] {
            dialog = window_.findChild<DocumentPreviewDialog *>();
            return dialog && dialog->isVisible()
                && dialog->loader()->controller().status() != DocumentPreviewController::Status::loading;
        }));
        return *dialog;
    }

    QWidget window_;
    FakeReportDesktop desktop_;
    QTemporaryDir folder_;
    std::shared_ptr<HeldOpener> opener_ = std::make_shared<HeldOpener>();
    std::unique_ptr<Task<>> preview_;
};

// The stored files are what their names say: a PDF with a drawn page, a picture, a Word package.
TEST_F(DemoDocumentPreviewTest, EachKindsFileOpensAsItsKind)
{
    const QByteArray pdf = content(2);
    std::shared_ptr<PdfPages> pages = runToEnd(PdfPages::open(pdf));
    ASSERT_EQ(pages->count(), 1);
    EXPECT_EQ(pages->sizes().at(0), QSizeF(595, 842));
    // Half the page's size, with 297.5 rounded up to 298.
    const QImage page = runToEnd(pages->render(0, QSize(298, 421)));
    int inked = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // Grey levels of 240 and above count as blank, so near-white pixels add nothing.
            inked += qGray(page.pixel(x, y)) < 240 ? 1 : 0;
        }
    }
    // The title and the paragraphs' bars, not a blank page.
    EXPECT_GT(inked, 10000);

    const QImage scan = QImage::fromData(content(1));
    ASSERT_FALSE(scan.isNull());
    EXPECT_EQ(scan.size(), QSize(360, 240));
    // Two heights in the same column must differ, which a picture of one flat colour would fail.
    EXPECT_NE(scan.pixel(10, 10), scan.pixel(10, 100));
    // A Word package is a ZIP archive, and these four bytes open its first entry.
    EXPECT_TRUE(content(0).startsWith("PK\x03\x04"));
}

TEST_F(DemoDocumentPreviewTest, ThePreviewShowsEachKindInItsView)
{
    const struct {
        int index;
        const char *view;
    } rows[] = {
        { 0, "word" },
        { 1, "picture" },
        { 2, "pdf" },
        { 4, "picture" },
        { 17, "pdf" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.index);
        DocumentPreviewDialog &shown = loaded(record(row.index));
        ASSERT_EQ(shown.loader()->controller().status(), DocumentPreviewController::Status::loaded);
        QWidget *viewer = shown.loader()->viewer();
        if (QLatin1String(row.view) == QLatin1String("word")) {
            auto *word = qobject_cast<WordDocumentView *>(viewer);
            ASSERT_TRUE(word);
            // Record indexes start at 0 but file names count from 1, so index 0 is
            // demo-document-1.docx.
            EXPECT_EQ(word->controller().name(), QStringLiteral("demo-document-1.docx"));
        } else if (QLatin1String(row.view) == QLatin1String("picture")) {
            auto *picture = qobject_cast<ZoomableImageView *>(viewer);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->imageSize(), QSize(360, 240));
        } else {
            auto *pdf = qobject_cast<PdfPreview *>(viewer);
            ASSERT_TRUE(pdf);
            EXPECT_EQ(pdf->pageViews().size(), 1);
        }
        shown.reject();
        // The old dialog must be gone before the next row, or the search by type in loaded() could
        // return it, already loaded, in place of the new one.
        ASSERT_TRUE(processUntil([this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return preview_->isReady() && !window_.findChild<DocumentPreviewDialog *>();
        }));
    }
}

} // namespace
} // namespace rarade::test
