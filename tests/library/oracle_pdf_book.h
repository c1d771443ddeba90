#pragma once

#include "tests/documents/page_fixtures.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

// A book as the library holds them: many A4 pages, each with a picture (a scan's noise, which no
// encoding shrinks much) and its number, written with QPdfWriter, whose page tree is flat.
namespace rarade::test {

inline QByteArray bookPdf(int pages, int pictureSide)
{
    QRandomGenerator random(98);
    return a4Pdf(pages, [&](QPainter &painter, int page) {
        QImage picture(pictureSide, pictureSide, QImage::Format_RGB32);
        for (int y = 0; y < pictureSide; ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < pictureSide; ++x) {
                line[x] = random.generate() | 0xFF000000u;
            }
        }
        painter.drawImage(QRect(60, 120, 475, 475), picture);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
        painter.drawText(QPoint(60, 90), QStringLiteral("Page %1").arg(page + 1));
    });
}

// The book of the document tests: 200 pages, about 20 MB.
inline const QByteArray &largeBook()
{
    static const QByteArray book = bookPdf(200, 290);
    return book;
}

} // namespace rarade::test
