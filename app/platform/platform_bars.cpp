/*
 * Paints three small widgets by hand: one share over a track, several coloured parts of a whole,
 * and a tinted rounded box around a label. Both bars fix their height, stretch across the width
 * and look up the track colour at paint time, so a repaint picks up the theme then in force. Their
 * values are set in the constructor and only read afterwards. Both also follow the widget's layout
 * direction, filling from the right in a right-to-left layout.
 */
#include "app/platform/platform_bars.h"

#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace rarade {

namespace {

QColor track(const QWidget *widget)
{
    return Theme::of(widget).scheme.surfaceHigh;
}

} // namespace

ShareBar::ShareBar(double fill, QColor colour, int height, QWidget *parent)
    : QWidget(parent)
    , fill_(std::clamp(fill, 0.0, 1.0))
    , colour_(std::move(colour))
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShareBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // QRectF's right() is left plus width, while QRect's is one pixel less; the right-to-left sums
    // below depend on the former.
    const QRectF whole = rect();
    const double radius = whole.height() / 2;
    painter.setBrush(track(this));
    painter.drawRoundedRect(whole, radius, radius);
    const double length = whole.width() * fill_;
    if (length <= 0) {
        return;
    }
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // At width 200 and fill 0.25 the length is 50: the filled part starts at 0 left to right, and
    // at 150 right to left.
    const QRectF filled(
        rightToLeft ? whole.right() - length : whole.left(), whole.top(), length, whole.height());
    painter.setBrush(colour_);
    painter.drawRoundedRect(filled, radius, radius);
}

StackedBar::StackedBar(Parts parts, int height, QWidget *parent)
    : QWidget(parent)
    , parts_(std::move(parts))
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StackedBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = rect();
    const double radius = whole.height() / 2;
    QPainterPath clip;
    clip.addRoundedRect(whole, radius, radius);
    // The parts are plain rectangles, so the clip is what rounds the bar's two ends while the
    // joins between parts stay straight.
    painter.setClipPath(clip);
    painter.fillRect(whole, track(this));
    const int sum = std::accumulate(
        parts_.begin(), parts_.end(), 0, [](int total, const auto &part) { return total + part.second; });
    // No parts, or parts that are all zero, leave the bare track; this also keeps the division by
    // sum below away from zero.
    if (sum <= 0) {
        return;
    }
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    double start = 0;
    for (const auto &[colour, share] : parts_) {
        // Parts of 1 and 3 in a width of 200 get 50 and 150. The width is a double and comes
        // first, so nothing is lost to integer division.
        const double length = whole.width() * share / sum;
        const double left = rightToLeft ? whole.right() - start - length : whole.left() + start;
        painter.fillRect(QRectF(left, whole.top(), length, whole.height()), colour);
        start += length;
    }
}

TintedBox::TintedBox(const QString &text, QColor tint, QWidget *parent)
    : QWidget(parent)
    , tint_(std::move(tint))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    // text() finds the label by this name, so the two literals have to change together.
    layout->addWidget(plainLabel(text, this, "tinted-box-text"));
}

QString TintedBox::text() const
{
    return findChild<QLabel *>(QStringLiteral("tinted-box-text"))->text();
}

void TintedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint_);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

} // namespace rarade

#include "moc_platform_bars.cpp"
