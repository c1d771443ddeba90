#include "app/documents/pages/page_pictures.h"

#include "app/core/errors.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace rarade {

namespace page_pictures {

namespace {
std::atomic<int> decodes { 0 };
} // namespace

std::optional<QByteArray> formatOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF")) {
        return QByteArrayLiteral("jpeg");
    }
    if (bytes.startsWith("\x89PNG\r\n\x1A\n")) {
        return QByteArrayLiteral("png");
    }
    return std::nullopt;
}

int decodeCount()
{
    return decodes.load();
}

} // namespace page_pictures

namespace {

using namespace page_pictures;

[[noreturn]] void refuse()
{
    throw FormatError(unsupportedImageText);
}

// Qt refuses images above 128 MB, which a 16-bit PNG far below the pixel limit passes; the pixel
// limit is what bounds memory here, and it is checked before Qt is asked to decode.
void allowLargeImages()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(256); });
}

// A reader of JPEG or PNG alone: Qt's plugins would read TIFF, WebP, SVG and more.
struct PictureReader {
    explicit PictureReader(const QByteArray &bytes)
    {
        allowLargeImages();
        buffer.setData(bytes);
        const auto format = formatOf(bytes);
        if (!format || !buffer.open(QIODevice::ReadOnly)) {
            refuse();
        }
        reader.setDevice(&buffer);
        reader.setFormat(*format);
        reader.setDecideFormatFromContent(false);
        // The size from the header, before a pixel is decoded: a small file may declare a huge
        // picture.
        size = reader.size();
        if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > maxPixels) {
            refuse();
        }
    }

    QImage read()
    {
        page_pictures::decodes.fetch_add(1);
        QImage image = reader.read();
        if (image.isNull()) {
            refuse();
        }
        return image;
    }

    QBuffer buffer;
    QImageReader reader;
    QSize size;
};

// JPEG has no alpha, and Qt would write transparent pixels black: lay them on white paper.
QImage opaque(QImage image)
{
    if (image.hasAlphaChannel()) {
        QImage paper(image.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        painter.drawImage(0, 0, image);
        painter.end();
        return paper;
    }
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
        return image;
    default:
        return image.convertToFormat(image.allGray() ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    }
}

QRect cropArea(const QSize &size, const PageCrop &crop)
{
    const qint64 w = size.width();
    const qint64 h = size.height();
    const qint64 left = std::clamp<qint64>(std::lround(crop.x * double(w)), 0, w - 1);
    const qint64 top = std::clamp<qint64>(std::lround(crop.y * double(h)), 0, h - 1);
    const qint64 width = std::clamp<qint64>(std::lround(crop.width * double(w)), 1, w - left);
    const qint64 height = std::clamp<qint64>(std::lround(crop.height * double(h)), 1, h - top);
    return QRect(int(left), int(top), int(width), int(height));
}

QByteArray encodeJpeg(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality);
    if (!writer.write(image)) {
        refuse();
    }
    buffer.close();
    return out;
}

} // namespace

QByteArray transformPageImage(const ImageJob &job)
{
    PictureReader picture(job.bytes);
    picture.reader.setAutoTransform(true);
    QImage image = opaque(picture.read());
    const int turns = ((job.turns % 4) + 4) % 4;
    if (turns != 0) {
        image = image.transformed(QTransform().rotate(90.0 * turns));
    }
    // Non-finite fractions would make lround undefined; they keep the whole page.
    PageCrop crop = job.crop;
    if (!std::isfinite(crop.x) || !std::isfinite(crop.y) || !std::isfinite(crop.width)
        || !std::isfinite(crop.height)) {
        crop = PageCrop {};
    }
    const QRect area = cropArea(image.size(), crop);
    if (area != image.rect()) {
        image = image.copy(area);
    }
    return normalizedPicture(std::move(image));
}

QByteArray normalizeScanImage(const QByteArray &bytes)
{
    return transformPageImage({ .bytes = bytes });
}

QByteArray normalizedPicture(QImage image)
{
    image = opaque(std::move(image));
    if (image.width() > maxSide || image.height() > maxSide) {
        image = image.width() >= image.height() ? image.scaledToWidth(maxSide, Qt::SmoothTransformation)
                                                : image.scaledToHeight(maxSide, Qt::SmoothTransformation);
    }
    return encodeJpeg(image);
}

QImage pageThumbnail(const QByteArray &bytes)
{
    try {
        PictureReader picture(bytes);
        picture.reader.setAutoTransform(true);
        const QSize size = picture.size;
        if (size.width() > thumbnailWidth) {
            picture.reader.setScaledSize(QSize(thumbnailWidth,
                std::max(1, int(std::lround(double(size.height()) * thumbnailWidth / size.width())))));
        }
        return picture.read();
    } catch (const FormatError &) {
        return QImage();
    }
}

} // namespace rarade
