#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "app/core/task.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_result.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

// Pictures and PDFs made at test time for the page editor's tests.
namespace rarade::test {

inline QByteArray encoded(const QImage &image, const char *format, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

inline QImage filled(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

inline QByteArray jpegOf(QSize size, QColor colour = Qt::gray)
{
    return encoded(filled(size, colour), "jpeg");
}

// Large pictures in one bit a pixel: quick to write and to read.
inline QByteArray monoPng(QSize size)
{
    QImage image(size, QImage::Format_Mono);
    image.fill(1);
    return encoded(image, "png");
}

inline quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

inline void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    const auto be32 = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i) {
            b[i] = char((v >> (24 - 8 * i)) & 0xFF);
        }
        return b;
    };
    const QByteArray body = QByteArray(type) + data;
    png += be32(quint32(data.size())) + body + be32(crc32(body));
}

// A PNG of about 300 bytes whose header declares width × height RGBA pixels: its pixel data, a
// few zero bytes, decodes to far fewer rows than it promises.
inline QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    QByteArray header;
    for (quint32 v : { width, height }) {
        for (int i = 0; i < 4; ++i) {
            header += char((v >> (24 - 8 * i)) & 0xFF);
        }
    }
    header += QByteArray("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace
    appendChunk(png, "IHDR", header);
    // A stored deflate block of zeros in a zlib stream.
    QByteArray idat("\x78\x01\x01\xF0\x00\x0F\xFF", 7);
    idat += QByteArray(240, '\0');
    appendChunk(png, "IDAT", idat);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

// A JPEG with an EXIF orientation tag, written by hand: Qt's writer writes none.
inline QByteArray withExifOrientation(const QByteArray &jpeg, int orientation)
{
    QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);
    tiff += QByteArray("\x00\x01", 2); // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8); // orientation, SHORT, count 1
    tiff += char(0) + QByteArray(1, char(orientation)) + QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char((length >> 8) & 0xFF);
    segment += char(length & 0xFF);
    segment += payload;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// A PDF of pages A4 pages at 72 dots per inch (595 x 842), each drawn by drawPage with its index.
inline QByteArray a4Pdf(int pages, const std::function<void(QPainter &, int page)> &drawPage)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0) {
            writer.newPage();
        }
        drawPage(painter, i);
    }
    painter.end();
    return bytes;
}

// A PDF of pages A4 pages, each with its number written on it.
inline QByteArray a4Pdf(int pages)
{
    return a4Pdf(pages, [](QPainter &painter, int i) {
        QFont font = painter.font();
        font.setPointSize(120);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, 595, 842), Qt::AlignCenter, QString::number(i + 1));
    });
}

// A frame that holds one pushed page and completes its push with what the page finishes with.
class FinishingNavigator final : public Navigator {
public:
    void choose(const QString &) override { }
    void open(const QString &, const PageArgs &) override { }
    void openRecord(const QString &, const QString &) override { }
    Task<Json> pushPage(QString title, QWidget *page) override
    {
        titles.append(title);
        pushed.reset(page);
        Completion<Json> done;
        dynamic_cast<PageResult &>(*page).watchFinish([done](const Json &answer) { done.complete(answer); });
        co_return co_await done;
    }
    QStringList titles;
    std::unique_ptr<QWidget> pushed;
};

} // namespace rarade::test
