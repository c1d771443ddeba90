/*
 * Opens the document preview over a fake server and saves its picture, one for each document and
 * language shot. A shot registers the document's bytes as a reply, starts the preview's task,
 * waits until the loader has a viewer, saves the dialog and closes it, so that the next shot finds
 * no old dialog under the shared window. The sample contract and photo are painted in code, and
 * the demo office's files come from the demo data. Tests set the language before they shoot,
 * because a shot takes its context at that moment.
 */
#include "app/documents/view/document_preview.h"
#include "app/net/demo/demo_office_files.h"
#include "app/ui/forms/document_preview_loader.h"
#include "tests/documents/page_fixtures.h"
#include "tests/documents/word_view_fixtures.h"
#include "tests/support/fake_report_desktop.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <QPainter>

namespace rarade::test {
namespace {

// The preview of a PDF, a picture and a Word file, in both languages.
class DocumentPreviewScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base set-up only leaves the base function, so this one has to return by
        // itself before it signs in and shows a window.
        if (IsSkipped()) {
            return;
        }
        signIn(officeUser(Json::array({ "documents.read", "documents.write" }), "LAWYER"));
        openWordThrough(*session_, folder_, opener_, time_);
        window_.resize(1280, 900);
        window_.show();
    }

    // The ASSERT macros return from this helper alone, so it must stay void, and after a failed
    // wait the calling test goes on with its next shot.
    void shoot(const char *id, const char *name, const char *type, QByteArray bytes, const QString &picture)
    {
        FakeReply reply;
        reply.body = std::move(bytes);
        server_->route("GET", QByteArray("/api/v1/documents/") + id + "/content", reply);
        // With no rendition to be had, a picture falls back to its stored bytes, so the shot shows
        // the very photo served above.
        server_->route("GET", QByteArray("/api/v1/documents/") + id + "/display-image", jsonReply("{}", 404));
        DocumentPreviewOptions options;
        options.parent = &window_;
        options.desktop = &desktop_;
        Task<> preview = previewDocument(
            context(), Json { { "id", id }, { "name", name }, { "media_type", type } }, options);
        DocumentPreviewDialog *dialog = nullptr;
        // The dialog exists before its viewer does. Waiting for the dialog alone could catch the
        // loading state in the picture.
        ASSERT_TRUE(processUntil([&] {
            dialog = window_.findChild<DocumentPreviewDialog *>();
            return dialog && dialog->loader()->viewer();
        }));
        save(*dialog, picture);
        dialog->reject();
        ASSERT_TRUE(processUntil([&] {
            // A dialog released with deleteLater stays a child of the window until its
            // DeferredDelete event is delivered. Sending these events by hand lets the wait end,
            // and the next findChild cannot return the old dialog.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return preview.isReady() && !window_.findChild<DocumentPreviewDialog *>();
        }));
    }

    QWidget window_;
    FakeReportDesktop desktop_;
    QTemporaryDir folder_;
    std::shared_ptr<HeldOpener> opener_ = std::make_shared<HeldOpener>();
};

// A page that reads as a contract from its top.
QByteArray contract(int pages)
{
    // Pages count from 0, hence the + 1 in the heading.
    return test::a4Pdf(pages, [](QPainter &painter, int page) {
        QFont heading = painter.font();
        heading.setPointSize(22);
        heading.setBold(true);
        painter.setFont(heading);
        painter.drawText(
            QRect(0, 50, 595, 40), Qt::AlignCenter, QStringLiteral("Lease contract — page %1").arg(page + 1));
        painter.setPen(QPen(QColor(120, 120, 120), 2));
        for (int line = 0; line < 24; ++line) {
            painter.drawLine(60, 130 + line * 26, line % 5 == 4 ? 360 : 535, 130 + line * 26);
        }
        painter.setPen(Qt::black);
    });
}

QByteArray photo()
{
    // A QImage of a given size starts with undefined pixels, so the gradient has to fill the whole
    // rectangle.
    QImage image(900, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor(80, 130, 200));
    sky.setColorAt(1, QColor(230, 200, 140));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(90, 70, 40));
    painter.drawRect(300, 250, 300, 350);
    // The painter has to let go of the image before it is encoded.
    painter.end();
    return encoded(image, "JPEG");
}

TEST_F(DocumentPreviewScreenshots, APdfAPictureAndAWordFile)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        const QString suffix = QLatin1String(language);
        shoot("d1", "Lease.pdf", "application/pdf", contract(3),
            QStringLiteral("document-preview-pdf-") + suffix);
        shoot("d2", "Site.jpg", "image/jpeg", photo(), QStringLiteral("document-preview-picture-") + suffix);
        // The bytes begin with the ZIP signature, as a .docx does, and go on with filler. The
        // space after \x04 ends the escape: an "a" right behind it would be read as one more hex
        // digit.
        shoot("d3", "Lease.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
            QByteArrayLiteral("PK\x03\x04 a lease"), QStringLiteral("document-preview-word-") + suffix);
    }
}

// The demo office's stored files and a plain text file, as an Arabic reader meets them.
TEST_F(DocumentPreviewScreenshots, TheDemoOfficesFilesAndAPlainText)
{
    language_ = "ar";
    // Ids count from 0 and file names from 1: the document demo-document-2 is named
    // demo-document-3.pdf, and its bytes are fileBytes(2).
    shoot("demo-document-2", "demo-document-3.pdf", "application/pdf", demo::fileBytes(2),
        QStringLiteral("document-preview-demo-pdf-ar"));
    shoot("demo-document-1", "demo-document-2.png", "image/png", demo::fileBytes(1),
        QStringLiteral("document-preview-demo-picture-ar"));
    shoot("demo-document-0", "demo-document-1.docx",
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document", demo::fileBytes(0),
        QStringLiteral("document-preview-demo-word-ar"));
    // The text goes out as UTF-8, since the preview refuses text in another encoding.
    shoot("t1", "ملاحظات.txt", "text/plain",
        QStringLiteral("ملاحظات الجلسة\nتقديم المذكرة قبل الموعد.").toUtf8(),
        QStringLiteral("document-preview-text-ar"));
}

} // namespace
} // namespace rarade::test
