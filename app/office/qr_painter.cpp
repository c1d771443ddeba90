/*
 * Draws a shared QR symbol as black squares on a white box of fixed size, and only the box while
 * no symbol is set.
 */
#include "app/office/qr_painter.h"

#include <QPainter>

namespace rarade {

QrPainter::QrPainter(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(side + 2 * padding, side + 2 * padding);
}

void QrPainter::setSymbol(std::shared_ptr<const QrSymbol> symbol)
{
    if (symbol == symbol_) {
        return;
    }
    symbol_ = std::move(symbol);
    update();
}

void QrPainter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!symbol_) {
        return;
    }
    // Four modules of quiet zone on every side, as scanners expect.
    const int count = symbol_->modules();
    // The 8 is the quiet zone, four modules at each end: 21 modules give 280 / 29, about 9.66
    // pixels each, so positions stay fractional.
    const qreal module = qreal(side) / (count + 8);
    painter.translate(padding, padding);
    for (int r = 0; r < count; ++r) {
        for (int c = 0; c < count; ++c) {
            if (symbol_->dark(r, c)) {
                painter.fillRect(QRectF((c + 4) * module, (r + 4) * module, module, module), Qt::black);
            }
        }
    }
}

} // namespace rarade

#include "moc_qr_painter.cpp"
