#include "app/office/qr_painter.h"

#include "tests/office/qr_decoding.h"

#include <gtest/gtest.h>

using namespace rarade;
using rarade::testing::decodeQrCodes;
using rarade::testing::paintedAt;

namespace {

QByteArray longLink()
{
    QByteArray link = "https://office.example/mobile/install#";
    while (link.size() < 1000) {
        link += 'a' + char(link.size() % 26);
    }
    return link;
}

} // namespace

TEST(QrPainter, ThePaintedSymbolDecodesToExactlyItsBytes)
{
    const QByteArray links[] = {
        "zirorevavoz://join?server=https%3A%2F%2Fh&token=abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123-_Z",
        longLink(),
    };
    for (const QByteArray &link : links) {
        QrPainter painter;
        painter.setSymbol(QrSymbol::encode(link));
        const auto found = decodeQrCodes(paintedAt(painter, 4));
        ASSERT_EQ(found.size(), 1u) << link.size();
        EXPECT_EQ(found.front(), link);
    }
}

TEST(QrPainter, IsTheSmallestMediumLevelSymbolInAWhiteBoxWithAFourModuleMargin)
{
    // Version 1 (21 modules) holds 14 bytes at level M, 17 at level L and 11 at level Q, so 14 and
    // 15 bytes part only at level M.
    const auto small = QrSymbol::encode(QByteArray(14, 'a'));
    EXPECT_EQ(small->modules(), 21);
    EXPECT_EQ(QrSymbol::encode(QByteArray(15, 'a'))->modules(), 25);

    QrPainter painter;
    EXPECT_EQ(painter.size(), QSize(312, 312));
    painter.setSymbol(small);
    const QImage picture = paintedAt(painter, 1);
    const qreal module = 280.0 / 29;
    // The finder pattern's corner module is dark; the margin before it and the padding are white.
    const auto at = [&](qreal x, qreal y) { return QColor(picture.pixel(int(x), int(y))); };
    EXPECT_EQ(at(16 + 4.5 * module, 16 + 4.5 * module), QColor(Qt::black));
    EXPECT_EQ(at(16 + 3.5 * module, 16 + 4.5 * module), QColor(Qt::white));
    EXPECT_EQ(at(8, 8), QColor(Qt::white));
    EXPECT_EQ(at(16 + 24.5 * module, 16 + 4.5 * module), QColor(Qt::black));
    EXPECT_EQ(at(16 + 25.5 * module, 16 + 4.5 * module), QColor(Qt::white));
}
