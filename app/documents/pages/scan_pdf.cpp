/*
 * Builds a PDF in memory from JPEG pictures, one page for each, in list order. The size and colour
 * count are read from each JPEG's own headers, and its bytes go into the PDF unchanged, so nothing
 * is decoded or compressed again. A short content stream then scales and centres the picture on a
 * page of fixed size. One unusable picture fails the whole PDF with FormatError. The coroutine
 * runs the same synchronous writer on a worker thread.
 */
#include "app/documents/pages/scan_pdf.h"

#include "app/core/errors.h"
#include "app/documents/pages/page_pictures.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>
#include <string>

namespace rarade {

namespace scan_pdf {

// Walks the marker segments after the two opening bytes until the first frame header, which holds
// the size and component count. Damaged or cut-off input gives nothing.
std::optional<JpegShape> jpegShape(const QByteArray &bytes)
{
    const auto at = [&bytes](qsizetype i) { return int(quint8(bytes[i])); };
    if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) {
        return std::nullopt;
    }
    qsizetype i = 2;
    // Four bytes must remain, because the marker and its length are read before the segment's own
    // bounds are checked.
    while (i + 4 <= bytes.size()) {
        if (at(i) != 0xFF) {
            return std::nullopt;
        }
        const int marker = at(i + 1);
        if (marker == 0xFF) {
            ++i; // fill byte
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2; // markers without a length
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return std::nullopt; // image data before any frame header
        }
        // The length counts its own two bytes but not the marker's, so below 2 is invalid and the
        // next segment starts at i + 2 + length.
        const int length = (at(i + 2) << 8) | at(i + 3);
        if (length < 2 || i + 2 + length > bytes.size()) {
            return std::nullopt;
        }
        // C4, C8 and CC lie within the frame range but do not start a frame.
        const bool frame
            = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // With at least 8, the bounds check above also covers i + 9, the last byte read below.
            if (length < 8) {
                return std::nullopt;
            }
            // Height comes before width, high byte first: 05 06 03 8D is 1286 high and 909 wide.
            const int height = (at(i + 5) << 8) | at(i + 6);
            const int width = (at(i + 7) << 8) | at(i + 8);
            const int components = at(i + 9);
            if (width <= 0 || height <= 0) {
                return std::nullopt;
            }
            return JpegShape { QSize(width, height), components };
        }
        i += 2 + length;
    }
    return std::nullopt;
}

} // namespace scan_pdf

namespace {

using namespace scan_pdf;

// Four decimals: PDF readers keep about five significant digits of a real.
std::string number(double value)
{
    // Fixed notation, since PDF numbers have no exponent form.
    return QByteArray::number(value, 'f', 4).toStdString();
}

QPDFObjectHandle imageStream(QPDF &pdf, const QByteArray &jpeg)
{
    const auto shape = jpegShape(jpeg);
    // Only gray and three-colour pictures pass, matching the two colour spaces chosen below; a
    // four-component JPEG is refused.
    if (!shape || (shape->components != 1 && shape->components != 3)) {
        throw FormatError(unsupportedImageText);
    }
    QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, jpeg.toStdString());
    QPDFObjectHandle dict = image.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(shape->size.width()));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(shape->size.height()));
    dict.replaceKey(
        "/ColorSpace", QPDFObjectHandle::newName(shape->components == 1 ? "/DeviceGray" : "/DeviceRGB"));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    // The bytes are the JPEG file itself.
    dict.replaceKey("/Filter", QPDFObjectHandle::newName("/DCTDecode"));
    return image;
}

// The picture's place on the page: fitted whole inside the margins, centred.
std::string drawing(const QSize &size)
{
    const double boxWidth = pageWidth - 2 * margin;
    const double boxHeight = pageHeight - 2 * margin;
    // The smaller ratio lets both sides fit, and it may enlarge. In a 500 by 700 box, a 1000 by
    // 700 picture gets 0.5, becomes 500 by 350 and has 175 free above and below.
    const double scale = std::min(boxWidth / size.width(), boxHeight / size.height());
    const double width = size.width() * scale;
    const double height = size.height() * scale;
    const double x = margin + (boxWidth - width) / 2;
    const double y = margin + (boxHeight - height) / 2;
    // An image is drawn in a unit square, so the matrix carries its full width and height. The
    // name Im0 must match the key in the page's resources.
    return "q " + number(width) + " 0 0 " + number(height) + " " + number(x) + " " + number(y)
        + " cm /Im0 Do Q\n";
}

} // namespace

QByteArray writeScanPdf(const QList<QByteArray> &pictures)
{
    if (pictures.isEmpty()) {
        throw FormatError("Scan PDF not written");
    }
    try {
        QPDF pdf;
        pdf.emptyPDF();
        for (const QByteArray &jpeg : pictures) {
            QPDFObjectHandle image = imageStream(pdf, jpeg);
            // Safe to dereference: imageStream has already thrown if the shape could not be read.
            const QSize size = jpegShape(jpeg)->size;
            QPDFObjectHandle contents = QPDFObjectHandle::newStream(&pdf, drawing(size));
            QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
            xobjects.replaceKey("/Im0", image);
            QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
            resources.replaceKey("/XObject", xobjects);
            QPDFObjectHandle mediaBox = QPDFObjectHandle::newArray();
            mediaBox.appendItem(QPDFObjectHandle::newInteger(0));
            mediaBox.appendItem(QPDFObjectHandle::newInteger(0));
            mediaBox.appendItem(QPDFObjectHandle::newReal(number(pageWidth)));
            mediaBox.appendItem(QPDFObjectHandle::newReal(number(pageHeight)));
            QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
            page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            page.replaceKey("/MediaBox", mediaBox);
            page.replaceKey("/Resources", resources);
            page.replaceKey("/Contents", contents);
            // False appends the page at the end, which keeps the list's order.
            pdf.addPage(pdf.makeIndirectObject(page), false);
        }
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // The same pictures give the same bytes.
        writer.setDeterministicID(true);
        writer.write();
        // The buffer exists only after write(); its bytes are copied out with their size, as a PDF
        // may contain zero bytes.
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const FormatError &) {
        // Passed on unchanged, so a refused picture keeps its own text instead of the general one
        // below.
        throw;
    } catch (const std::exception &) {
        throw FormatError("Scan PDF not written");
    }
}

Task<QByteArray> scanPdf(QList<QByteArray> pictures)
{
    // Named before the await: GCC 12 destroys a lambda made inside an awaited call twice.
    auto work = [pictures = std::move(pictures)] { return writeScanPdf(pictures); };
    co_return co_await runOnWorker(std::move(work));
}

} // namespace rarade
