/*
 * Builds PDFs from scanned pictures and reads them back with qpdf, to check where a picture lies
 * on its A4 page and that its JPEG bytes are embedded unchanged. The page geometry is taken from
 * the media box and from the operands of the drawing command in the content stream. Qt's PDF
 * reader opens the same bytes as a second opinion. Further tests cover the JPEG header parser and
 * the inputs that are refused.
 */
#include "app/core/errors.h"
#include "app/documents/pages/scan_pdf.h"
#include "tests/documents/page_fixtures.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QBuffer>
#include <QPdfDocument>
#include <QRegularExpression>

namespace rarade {
namespace {

// Copies the bytes, so the result stays valid after qpdf has released its buffer.
QByteArray bytesOf(const std::shared_ptr<Buffer> &buffer)
{
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// What the tests need of one PDF page. The placement stays empty if the content stream does not
// have the expected form, so check its size before indexing it.
struct DrawnPage {
    std::vector<double> mediaBox;
    std::vector<double> placement; // the cm operands: width 0 0 height x y
    QByteArray image;
};

std::vector<DrawnPage> readBack(const QByteArray &pdfBytes)
{
    QPDF pdf;
    // qpdf reads from this memory as objects are resolved and does not copy it, so the string has
    // to stay alive and unchanged while the pages are walked.
    const std::string data = pdfBytes.toStdString();
    pdf.processMemoryFile("scan.pdf", data.data(), data.size());
    std::vector<DrawnPage> pages;
    for (QPDFPageObjectHelper &helper : QPDFPageDocumentHelper(pdf).getAllPages()) {
        QPDFObjectHandle page = helper.getObjectHandle();
        DrawnPage drawn;
        for (QPDFObjectHandle &n : page.getKey("/MediaBox").getArrayAsVector()) {
            drawn.mediaBox.push_back(n.getNumericValue());
        }
        const QByteArray content = bytesOf(page.getKey("/Contents").getStreamData());
        // Expects one picture drawn between q and Q under the name Im0. A change in how the writer
        // spaces or names this shows up as an empty placement.
        const auto match
            = QRegularExpression(QStringLiteral(R"(q\s+(\S+) (\S+) (\S+) (\S+) (\S+) (\S+) cm /Im0 Do Q)"))
                  .match(QString::fromLatin1(content));
        if (match.hasMatch()) {
            for (int i = 1; i <= 6; ++i) {
                drawn.placement.push_back(match.captured(i).toDouble());
            }
        }
        QPDFObjectHandle image = page.getKey("/Resources").getKey("/XObject").getKey("/Im0");
        EXPECT_EQ(image.getDict().getKey("/Filter").getName(), "/DCTDecode");
        // The raw stream is what lies in the file before the DCTDecode filter is applied, that is
        // the JPEG itself. Decoded data would be pixels and could not be compared with the source
        // bytes.
        drawn.image = bytesOf(image.getRawStreamData());
        pages.push_back(std::move(drawn));
    }
    return pages;
}

TEST(ScanPdf, FitsEachPictureWholeAndCentredOnAnA4Page)
{
    const QByteArray tall = test::jpegOf({ 1000, 2000 }, Qt::darkBlue);
    // The second picture is grey, so a JPEG with a single component is embedded too.
    const QByteArray wide = test::encoded(
        test::filled({ 2000, 1000 }, Qt::gray).convertToFormat(QImage::Format_Grayscale8), "jpeg");
    const QByteArray pdf = test::runToEnd(scanPdf({ tall, wide }));

    const std::vector<DrawnPage> pages = readBack(pdf);
    ASSERT_EQ(pages.size(), 2u);
    struct Expected {
        QByteArray image;
        double width, height, x, y;
    };
    // The margin is 18 points, leaving 559.2756 x 805.8898 of the A4 page. The tall picture is
    // bound by the height: its width is 805.8898 / 2 = 402.9449 and x is (595.2756 - 402.9449) / 2
    // = 96.1654. The wide one is bound by the width: its height is 279.6378 and y is (841.8898 -
    // 279.6378) / 2 = 281.1260.
    const Expected expected[] = {
        { tall, 402.9449, 805.8898, 96.1654, 18 },
        { wide, 559.2756, 279.6378, 18, 281.1260 },
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        const DrawnPage &page = pages[i];
        ASSERT_EQ(page.mediaBox.size(), 4u);
        EXPECT_EQ(page.mediaBox[0], 0);
        EXPECT_EQ(page.mediaBox[1], 0);
        EXPECT_NEAR(page.mediaBox[2], 595.2756, 0.00001);
        EXPECT_NEAR(page.mediaBox[3], 841.8898, 0.00001);
        // Also catches a content stream that was not recognised, before the operands are indexed.
        ASSERT_EQ(page.placement.size(), 6u) << i;
        EXPECT_NEAR(page.placement[0], expected[i].width, 0.001) << i;
        EXPECT_EQ(page.placement[1], 0);
        EXPECT_EQ(page.placement[2], 0);
        EXPECT_NEAR(page.placement[3], expected[i].height, 0.001) << i;
        EXPECT_NEAR(page.placement[4], expected[i].x, 0.001) << i;
        EXPECT_NEAR(page.placement[5], expected[i].y, 0.001) << i;
        // Embedded as it is, never encoded again.
        EXPECT_EQ(page.image, expected[i].image) << i;
    }

    // The document reads from the device, so the buffer is opened before the load and declared
    // first, which makes it outlive the document.
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    EXPECT_EQ(document.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(document.pageCount(), 2);
    EXPECT_NEAR(document.pagePointSize(0).width(), 595.2756, 0.01);
}

TEST(ScanPdf, TellsTheColoursOfAJpegFromItsFrameHeader)
{
    const auto colour = scan_pdf::jpegShape(test::jpegOf({ 30, 20 }, Qt::red));
    // Ends the test when no shape was found; the lines below dereference the optional.
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->size, QSize(30, 20));
    EXPECT_EQ(colour->components, 3);
    const auto gray = scan_pdf::jpegShape(
        test::encoded(test::filled({ 7, 9 }, Qt::gray).convertToFormat(QImage::Format_Grayscale8), "jpeg"));
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->components, 1);
    // The frame header after an EXIF segment.
    const auto tagged = scan_pdf::jpegShape(test::withExifOrientation(test::jpegOf({ 30, 20 }), 6));
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->size, QSize(30, 20));
    // Three ways to have no frame header: no bytes at all, a segment that declares 16 bytes (00
    // 10) where the data ends, and a file of another format. The parser answers with an empty
    // optional and does not throw. The length 6 is passed because the bytes contain a zero.
    for (const QByteArray &bad : { QByteArray(), QByteArray("\xFF\xD8\xFF\xE0\x00\x10", 6),
             test::encoded(test::filled({ 4, 4 }, Qt::red), "png") }) {
        EXPECT_FALSE(scan_pdf::jpegShape(bad));
    }
}

TEST(ScanPdf, RefusesPicturesThatAreNoJpegAndAnEmptyList)
{
    // The PNG comes second, after a good JPEG, so checking the first picture alone would not pass.
    // An empty list has an error text of its own.
    struct Case {
        const char *what;
        QList<QByteArray> pictures;
        const char *text;
    };
    const Case cases[] = {
        { "a PNG", { test::jpegOf({ 10, 10 }), test::encoded(test::filled({ 4, 4 }, Qt::red), "png") },
            "Unsupported or excessive image" },
        { "nothing", {}, "Scan PDF not written" },
    };
    for (const Case &c : cases) {
        try {
            (void)writeScanPdf(c.pictures);
            ADD_FAILURE() << c.what;
        } catch (const FormatError &error) {
            EXPECT_STREQ(error.what(), c.text) << c.what;
        }
    }
}

} // namespace
} // namespace rarade
