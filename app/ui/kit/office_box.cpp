/*
 * Paints box decorations from back to front: shadows, then fill, border and the light-to-shade
 * rim. OfficeBox::paint resolves the corners for the layout direction and builds one outline that
 * the shadow and fill steps share. A rounded box first tries the cached shadow picture and falls
 * back to drawing the layers directly; a circle goes straight to the layers. The centre of large
 * shadows is filled with one precomputed blend, so a change to how paintBoxShadow lays its layers
 * must be matched in shadowsDeepInside and shadowLayersBlend.
 */
#include "app/ui/kit/office_box.h"
#include "app/ui/palette.h"

#include <QCache>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace rarade {

// Absolute corners keep start as left in both directions. Otherwise right to left swaps the sides,
// so topStart 12 with topEnd 0 comes out as topRight 12 and topLeft 0.
ResolvedCorners resolveCorners(const Corners &c, Qt::LayoutDirection direction)
{
    if (c.absolute || direction == Qt::LeftToRight) {
        return { c.topStart, c.topEnd, c.bottomStart, c.bottomEnd };
    }
    return { c.topEnd, c.topStart, c.bottomEnd, c.bottomStart };
}

QPainterPath roundedPath(const QRectF &r, const ResolvedCorners &c)
{
    // No radius may pass half the shorter side, or neighbouring arcs would overlap: on a 100 by 20
    // box a radius of 28 becomes 10, which gives a pill.
    const double limit = std::min(r.width(), r.height()) / 2;
    const double tl = std::clamp(c.topLeft, 0.0, limit), tr = std::clamp(c.topRight, 0.0, limit);
    const double bl = std::clamp(c.bottomLeft, 0.0, limit), br = std::clamp(c.bottomRight, 0.0, limit);
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    // Qt measures angles counter-clockwise from three o'clock, so -90 sweeps clockwise, towards
    // the next line. With a radius of 0 the line already reaches the corner and the empty arc adds
    // nothing.
    path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

bool paintOfficeRim(QPainter &painter, const QRectF &rect, const ResolvedCorners &c)
{
    if (rect.width() < 6 || rect.height() < 6) {
        return false;
    }
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setSpread(QGradient::PadSpread);
    // The rim catches the same light under both palettes.
    const DesktopPalette light;
    gradient.setColorAt(0.0, light.onBrand(0xB8));
    gradient.setColorAt(0.33, light.onBrand(0x36));
    gradient.setColorAt(0.58, light.rimShade(0x10));
    gradient.setColorAt(1.0, light.rimShade(0x23));
    // The 1.05 wide stroke is centred 0.85 inside the edge, so it covers 0.325 to 1.375 and stays
    // within rect. The radii shrink by the same amount to keep the curves concentric: 12 becomes
    // 11.15, and a square corner stays at 0.
    const double inset = 0.85;
    const ResolvedCorners shrunk { std::max(0.0, c.topLeft - inset), std::max(0.0, c.topRight - inset),
        std::max(0.0, c.bottomLeft - inset), std::max(0.0, c.bottomRight - inset) };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(gradient), 1.05));
    painter.drawPath(roundedPath(rect.adjusted(inset, inset, -inset, -inset), shrunk));
    painter.restore();
    return true;
}

void paintOfficeRaisedBorder(
    QPainter &painter, const QRectF &rect, const OfficeRaisedBorder &border, Qt::LayoutDirection direction)
{
    const ResolvedCorners corners = resolveCorners(border.corners, direction);
    if (border.side && border.side->width > 0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(border.side->color, border.side->width));
        const double half = border.side->width / 2;
        painter.drawPath(roundedPath(rect.adjusted(half, half, -half, -half), corners));
        painter.restore();
    }
    // Comes last so that the rim lies over the side. A rectangle under 6 by 6 keeps its side and
    // gets no rim.
    paintOfficeRim(painter, rect, corners);
}

namespace {

// A blurred shadow is laid as four layers of a quarter of its colour's alpha, a sharp one as one.
int shadowLayerCount(const BoxShadow &shadow)
{
    return shadow.blur > 0 ? 4 : 1;
}

// Overlapping layers do not add up to quite the full colour: at alpha 0.4 with a blur each layer
// has 0.1, and four of them give 1 - 0.9^4, about 0.34.
QColor shadowLayerColour(const BoxShadow &shadow)
{
    QColor layer = shadow.color;
    layer.setAlphaF(shadow.color.alphaF() / shadowLayerCount(shadow));
    return layer;
}

// Where every layer of every shadow fills whole pixels once, beyond any stroke's reach and any
// corner: none when that is too small to be worth its own fill.
std::optional<QRect> shadowsDeepInside(
    const QRectF &rect, const ResolvedCorners &corners, const std::vector<BoxShadow> &shadows)
{
    const double radius
        = std::max({ corners.topLeft, corners.topRight, corners.bottomLeft, corners.bottomRight, 0.0 });
    QRectF common = rect;
    for (const BoxShadow &shadow : shadows) {
        if (shadow.color.alpha() == 0) {
            continue;
        }
        // The widest stroke reaches blur / 2 to each side of the outline, and 2 more keeps clear
        // of antialiased edges. A 400 by 120 box at the origin with radius 12, blur 20 and offset
        // (0, 8) has an inset of 24, which leaves 24 to 376 across and 32 to 104 down.
        const double inset = radius + shadow.blur / 2 + 2;
        common = common.intersected(rect.translated(shadow.offset).adjusted(inset, inset, -inset, -inset));
    }
    // Rounded inwards to whole units. The second point of a QRect is inclusive, hence the - 1:
    // edges at 10.3 and 90.7 give 11 to 89.
    const QRect inside(QPoint(int(std::ceil(common.left())), int(std::ceil(common.top()))),
        QPoint(int(std::floor(common.right())) - 1, int(std::floor(common.bottom())) - 1));
    if (!inside.isValid() || inside.width() < 32 || inside.height() < 32) {
        return std::nullopt;
    }
    return inside;
}

// The shadows' layers laid one over another as one colour.
QColor shadowLayersBlend(const std::vector<BoxShadow> &shadows)
{
    // Premultiplied sums of source-over blending, in the order the layers are painted: with a
    // layer alpha of 0.1 the total goes 0.1, 0.19, 0.271, 0.3439. Dividing by alpha at the end
    // gives back a plain colour.
    double red = 0, green = 0, blue = 0, alpha = 0;
    for (const BoxShadow &shadow : shadows) {
        if (shadow.color.alpha() == 0) {
            continue;
        }
        const QColor layer = shadowLayerColour(shadow);
        // Drawn with its alpha in eight bits, premultiplied.
        const double a = layer.alpha() / 255.0;
        for (int i = 0; i < shadowLayerCount(shadow); ++i) {
            red = layer.redF() * a + red * (1 - a);
            green = layer.greenF() * a + green * (1 - a);
            blue = layer.blueF() * a + blue * (1 - a);
            alpha = a + alpha * (1 - a);
        }
    }
    if (alpha <= 0) {
        return Qt::transparent;
    }
    return QColor::fromRgbF(float(red / alpha), float(green / alpha), float(blue / alpha), float(alpha));
}

// The shadows drawn layer by layer. Deep inside every shadow its layers fill each pixel once with
// the same colours: that stretch, most of a large section's paint, is filled once with their blend.
void paintShadows(QPainter &painter, const QRectF &rect, const ResolvedCorners &corners,
    const QPainterPath &path, const std::vector<BoxShadow> &shadows, bool circle)
{
    const std::optional<QRect> deep = circle || painter.transform().type() > QTransform::TxTranslate
        ? std::nullopt
        : shadowsDeepInside(rect, corners, shadows);
    painter.save();
    if (deep) {
        // The clip is a wide frame with the deep rectangle cut out, so the layers skip that area.
        // Intersecting keeps a clip the caller had set.
        const QRect everywhere = deep->adjusted(-100'000, -100'000, 100'000, 100'000);
        painter.setClipRegion(QRegion(everywhere).subtracted(QRegion(*deep)), Qt::IntersectClip);
    }
    for (const BoxShadow &shadow : shadows) {
        paintBoxShadow(painter, path, shadow);
    }
    painter.restore();
    // Filled only after restore has lifted the clip, which would otherwise shut out this very
    // rectangle.
    if (deep) {
        painter.fillRect(*deep, shadowLayersBlend(shadows));
    }
}

// A box of a row's size or less (the rows of a list, all alike) has its shadows drawn once into a
// picture the pixmap cache keeps, for each size, place within a pixel, corners and shadows, and then
// only copied: its antialiased layers are most of a row's paint. False where it does not apply
// (scaled or rotated, high density, faded or blended otherwise, larger, or drawn as paths into a
// document rather than as pixels).
bool paintCachedShadows(QPainter &painter, const QRectF &rect, const ResolvedCorners &corners,
    const std::vector<BoxShadow> &shadows)
{
    constexpr double largestArea = 2000.0 * 200.0;
    if (painter.transform().type() > QTransform::TxTranslate || painter.opacity() < 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || !painter.device()
        || !painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster
        || painter.device()->devicePixelRatioF() != 1 || rect.width() * rect.height() > largestArea
        || rect.isEmpty()) {
        return false;
    }
    // How far a shadow can fall outside rect: half the blur, plus the larger offset, plus 2 for
    // antialiasing. Blur 20 with offset (0, 8) gives 20, used on all four sides.
    double reach = 0;
    for (const BoxShadow &shadow : shadows) {
        reach = std::max(
            reach, shadow.blur / 2 + std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y())) + 2);
    }
    const int margin = int(std::ceil(reach));
    // Antialiased edges depend on where the box sits within a pixel, so that fraction shapes the
    // picture. Flooring keeps it at 0 or above for negative positions too: -0.25 gives 0.75.
    const QPointF device = painter.deviceTransform().map(rect.topLeft());
    const QPointF fraction(device.x() - std::floor(device.x()), device.y() - std::floor(device.y()));
    // Everything that changes the picture has to be in the key. Seventeen digits tell different
    // doubles apart, and the margin needs no entry because it follows from the shadows.
    QString key = QStringLiteral("officeBoxShadows");
    for (const double value : { rect.width(), rect.height(), fraction.x(), fraction.y(), corners.topLeft,
             corners.topRight, corners.bottomLeft, corners.bottomRight }) {
        key += u' ' + QString::number(value, 'g', 17);
    }
    for (const BoxShadow &shadow : shadows) {
        key += u' ' + QString::number(shadow.color.rgba(), 16) + u' '
            + QString::number(shadow.offset.x(), 'g', 17) + u' ' + QString::number(shadow.offset.y(), 'g', 17)
            + u' ' + QString::number(shadow.blur, 'g', 17);
    }
    // Sixteen bits a channel: the layers blend there as finely as they would over the page, and only
    // the copy onto the page rounds to eight.
    thread_local QCache<QString, QImage> pictures(16 << 20);
    const QImage *picture = pictures.object(key);
    if (!picture) {
        const QSize size(int(std::ceil(rect.width() + fraction.x())) + 2 * margin,
            int(std::ceil(rect.height() + fraction.y())) + 2 * margin);
        auto image = std::make_unique<QImage>(size, QImage::Format_RGBA64_Premultiplied);
        image->fill(Qt::transparent);
        {
            QPainter layers(image.get());
            const QRectF placed(QPointF(margin + fraction.x(), margin + fraction.y()), rect.size());
            paintShadows(layers, placed, corners, roundedPath(placed, corners), shadows, false);
        }
        const qsizetype bytes = image->sizeInBytes();
        picture = image.get();
        // The cache owns the image from here. One that costs more than the whole cache is deleted
        // by insert, which returns false, so picture must not be used and the caller draws
        // directly.
        if (!pictures.insert(key, image.release(), bytes)) {
            return false;
        }
    }
    // Taking off the fraction lands the picture on a whole device pixel, so it is copied without
    // resampling: a box at device x 10.25 with margin 20 puts it at -10.
    painter.drawImage(QPointF(rect.x() - fraction.x() - margin, rect.y() - fraction.y() - margin), *picture);
    return true;
}

} // namespace

void paintBoxShadow(QPainter &painter, const QPainterPath &path, const BoxShadow &shadow)
{
    if (shadow.color.alpha() == 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(shadow.offset);
    const int layers = shadowLayerCount(shadow);
    const QColor layer = shadowLayerColour(shadow);
    // Widest first: blur 20 gives strokes of 20, 15, 10 and 5 around the filled path, so more
    // layers overlap towards the outline and the shade fades outwards.
    for (int i = layers; i >= 1; --i) {
        const double width = shadow.blur * i / layers;
        // A pen of width 0 would still draw a one-pixel line in Qt, so a sharp shadow uses no pen
        // and keeps the exact shape of path.
        painter.setPen(
            width > 0 ? QPen(layer, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
        painter.setBrush(layer);
        painter.drawPath(path);
    }
    painter.restore();
}

void OfficeBox::paint(QPainter &painter, const QRectF &rect, Qt::LayoutDirection direction) const
{
    const ResolvedCorners corners = resolveCorners(this->corners, direction);
    QPainterPath path;
    if (circle) {
        path.addEllipse(rect);
    } else {
        path = roundedPath(rect, corners);
    }
    if (!shadows.empty() && (circle || !paintCachedShadows(painter, rect, corners, shadows))) {
        paintShadows(painter, rect, corners, path, shadows, circle);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A gradient wins over the plain colour, but one with no colours falls through to it.
    if (gradient && !gradient->colors.isEmpty()) {
        QPointF from, to;
        switch (gradient->direction) {
        case BoxGradient::Direction::vertical:
            from = rect.topLeft();
            to = rect.bottomLeft();
            break;
        case BoxGradient::Direction::horizontal:
            from = rect.topLeft();
            to = rect.topRight();
            break;
        case BoxGradient::Direction::diagonal:
            from = rect.topLeft();
            to = rect.bottomRight();
            break;
        case BoxGradient::Direction::startToEnd:
            from = direction == Qt::RightToLeft ? rect.topRight() : rect.topLeft();
            to = direction == Qt::RightToLeft ? rect.bottomLeft() : rect.bottomRight();
            break;
        }
        QLinearGradient fill(from, to);
        const auto n = gradient->colors.size();
        for (qsizetype i = 0; i < n; ++i) {
            // Stops are spread evenly, so three colours sit at 0, 0.5 and 1. A single colour takes
            // 0, as n - 1 would divide by zero.
            fill.setColorAt(n == 1 ? 0.0 : double(i) / double(n - 1), gradient->colors[i]);
        }
        painter.setBrush(fill);
        painter.drawPath(path);
    } else if (color) {
        painter.setBrush(*color);
        painter.drawPath(path);
    }
    if (border && border->width > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(border->color, border->width));
        const double half = border->width / 2;
        const QRectF inner = rect.adjusted(half, half, -half, -half);
        if (circle) {
            painter.drawEllipse(inner);
        } else {
            painter.drawPath(roundedPath(inner, corners));
        }
    }
    painter.restore();
    if (paintsRim()) {
        paintOfficeRim(painter, rect, corners);
    }
}

// An offset takes from one side what it adds to the opposite one: blur 20 with offset (0, 8) needs
// 11 left and right, 3 above and 19 below. Margins start at 0 and only grow, so none turns
// negative.
QMarginsF OfficeBox::shadowRoom() const
{
    QMarginsF room;
    for (const BoxShadow &s : shadows) {
        const double b = s.blur / 2 + 1;
        room.setLeft(std::max(room.left(), b - s.offset.x()));
        room.setRight(std::max(room.right(), b + s.offset.x()));
        room.setTop(std::max(room.top(), b - s.offset.y()));
        room.setBottom(std::max(room.bottom(), b + s.offset.y()));
    }
    return room;
}

} // namespace rarade
