/*
 * Pictures the print packet page in English and Arabic, with a fake server and a fake desktop
 * behind it. SetUp routes canned suggestions and a canned merged PDF; shoot() then takes one page
 * through adding a local file, the sheet of case documents, preparing, colour pages and the drawn
 * preview, saving pictures on the way. The steps build on one another: the colour dialog needs a
 * prepared packet, and the last picture needs a second preparation. A second test pictures the
 * sheet for two demo cases.
 */
#include "app/documents/packet/case_print_packet_page.h"
#include "app/documents/view/pdf_preview.h"
#include "tests/documents/page_fixtures.h"
#include "tests/support/fake_report_desktop.h"
#include "tests/support/screenshot_test.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

namespace rarade::documents {
namespace {

using test::processUntil;

Task<std::vector<PickedFile>> answerFiles(std::vector<PickedFile> files)
{
    // A coroutine keeps its by-value parameters in its own frame, so the list lives until the task
    // is awaited; a reference to the caller's temporary would dangle.
    co_return files;
}

Json document(const char *id, const char *name, const char *type, bool suggested)
{
    return Json { { "id", id }, { "name", name }, { "media_type", type }, { "sha256", "s" }, { "version", 1 },
        { "suggested", suggested } };
}

// A merged packet whose pages show their heading at the top, where the preview opens.
QByteArray packetPdf(int pages)
{
    return test::a4Pdf(pages, [](QPainter &painter, int i) {
        QFont font = painter.font();
        font.setPointSize(22);
        painter.setFont(font);
        // Three pages make one copy, as the per-copy header in SetUp says: index 4 gives 4 / 3 + 1
        // = 2 and 4 % 3 + 1 = 2, so it reads as copy 2, page 2.
        painter.drawText(QRect(60, 50, 475, 40), Qt::AlignLeft,
            QStringLiteral("Copy %1 · page %2").arg(i / 3 + 1).arg(i % 3 + 1));
        for (int line = 0; line < 14; ++line) {
            painter.fillRect(QRect(60, 110 + line * 22, line % 4 == 3 ? 300 : 475, 8), Qt::lightGray);
        }
    });
}

// The packet with case and computer entries, its preview, the colour pages dialog and the sheet of
// the case's other documents.
class CasePrintPacketScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it is checked here before
        // server_ is used.
        if (IsSkipped()) {
            return;
        }
        server_->route("GET", "/api/v1/cases/c1/print-packages/suggestions",
            test::jsonReply(Json { { "items",
                Json::array({ document("s1", "Statement of appeal.pdf", "application/pdf", true),
                    document("s2", "First instance judgment.pdf", "application/pdf", true),
                    document("s3", "Site photo.jpg", "image/jpeg", false),
                    document("s4", "Lease contract.pdf", "application/pdf", false) }) } }));
        test::FakeReply packet;
        // The headers have to agree with the body: two copies of three pages make the six drawn
        // below. The reply stays the same whatever the manifest asks for.
        packet.headers = { { "Content-Type", "application/pdf" }, { "X-Print-Pages-Per-Copy", "3" },
            { "X-Print-Total-Pages", "6" } };
        packet.body = packetPdf(6);
        server_->route("POST", "/api/v1/cases/c1/print-packages/preview", packet);
    }

    void shoot(const char *language)
    {
        language_ = language;
        CasePrintPacketOptions options;
        options.pickFiles = [](QWidget *) {
            PickedFile file;
            file.name = QStringLiteral("Power of attorney scan.pdf");
            file.bytes = QByteArray("%PDF-1.4 scan");
            file.size = file.bytes->size();
            return answerFiles({ file });
        };
        options.desktop = &desktop_;
        auto &page = open<CasePrintPacketPage>(QStringLiteral("c1"), std::nullopt, std::move(options));
        page.window()->resize(820, 1400);
        auto &c = page.controller();
        ASSERT_TRUE(processUntil([&] { return !c.loading(); }));
        page.findChild<QPushButton *>(QStringLiteral("packet-from-computer"))->click();
        // The two suggested PDFs plus the picked scan; the photo and the lease are not suggested
        // and are left for the sheet.
        ASSERT_TRUE(processUntil([&] { return c.packet().size() == 3; }));
        const QString suffix = QLatin1String(language);
        save(*page.window(), QStringLiteral("packet-entries-") + suffix);

        page.findChild<QPushButton *>(QStringLiteral("packet-from-case"))->click();
        QDialog *sheet = nullptr;
        ASSERT_TRUE(processUntil([&] {
            sheet = page.findChild<QDialog *>(QStringLiteral("packet-case-sheet"));
            return sheet && sheet->isVisible();
        }));
        save(*sheet, QStringLiteral("packet-case-sheet-") + suffix);
        sheet->reject();
        // The page goes on only once the rejected sheet is gone from its children, so it cannot
        // get into the later pictures.
        ASSERT_TRUE(
            processUntil([&] { return !page.findChild<QDialog *>(QStringLiteral("packet-case-sheet")); }));

        auto *copies = page.findChild<QComboBox *>(QStringLiteral("packet-copies"));
        // Setting the current item in code does not emit activated(), which Qt keeps for the
        // user's choice, so the signal is emitted by hand.
        Q_EMIT copies->activated(1);
        page.findChild<QPushButton *>(QStringLiteral("packet-prepare"))->click();
        ASSERT_TRUE(processUntil([&] { return !c.busy() && c.pages(); }));
        page.findChild<QPushButton *>(QStringLiteral("packet-color"))->click();
        QDialog *colours = nullptr;
        ASSERT_TRUE(processUntil([&] {
            colours = page.findChild<QDialog *>(QStringLiteral("packet-color-dialog"));
            return colours && colours->isVisible();
        }));
        // Ticked for the picture only: the dialog is rejected below, and the real choice comes
        // from applyColourPages().
        colours->findChild<QWidget *>(QStringLiteral("packet-color-page-2"))->setProperty("checked", true);
        save(*colours, QStringLiteral("packet-colours-") + suffix);
        colours->reject();
        ASSERT_TRUE(
            processUntil([&] { return !page.findChild<QDialog *>(QStringLiteral("packet-color-dialog")); }));
        // New colour pages discard the prepared packet, so it is prepared again before the preview
        // is pictured.
        c.applyColourPages({ 1, 3 });
        page.findChild<QPushButton *>(QStringLiteral("packet-prepare"))->click();
        ASSERT_TRUE(processUntil([&] { return !c.busy() && c.pages(); }));
        // The first page drawn into the preview.
        ASSERT_TRUE(processUntil([&] {
            auto *preview = page.findChild<PdfPreview *>(QStringLiteral("packet-preview"));
            return preview && !preview->controller().picture(0).isNull();
        }));
        save(*page.window(), QStringLiteral("packet-preview-") + suffix);
        if (QLatin1String(language) == QLatin1String("ar")) {
            EXPECT_TRUE(test::laidOutRightToLeft(&page));
        }
        closePage();
    }

    test::FakeReportDesktop desktop_;
};

TEST_F(CasePrintPacketScreenshots, EntriesDialogsAndPreviewInBothLanguages)
{
    // A failed ASSERT inside shoot() ends only that call, so the Arabic run starts even after an
    // English failure.
    shoot("en");
    shoot("ar");
}

// A demo case's sheet "From case +" in Arabic: one with the case's picture, one with the reason
// it is empty.
TEST_F(CasePrintPacketScreenshots, TheDemoCasesSheets)
{
    openPublicDemoAsOwner();
    language_ = "ar";
    for (const char *caseId : { "demo-case-1", "demo-case-0" }) {
        CasePrintPacketOptions options;
        options.desktop = &desktop_;
        auto &page = open<CasePrintPacketPage>(QString::fromLatin1(caseId), std::nullopt, std::move(options));
        page.window()->resize(820, 900);
        ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        page.findChild<QPushButton *>(QStringLiteral("packet-from-case"))->click();
        QDialog *sheet = nullptr;
        ASSERT_TRUE(processUntil([&] {
            sheet = page.findChild<QDialog *>(QStringLiteral("packet-case-sheet"));
            return sheet && sheet->isVisible();
        }));
        save(*sheet, QStringLiteral("packet-demo-sheet-") + QLatin1String(caseId));
        sheet->reject();
        ASSERT_TRUE(
            processUntil([&] { return !page.findChild<QDialog *>(QStringLiteral("packet-case-sheet")); }));
        closePage();
    }
}

} // namespace
} // namespace rarade::documents
