#pragma once

#include "app/ui/theme.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

// Box decorations with the office-depth look: a thin light-to-shade rim painted just inside a
// rounded shape, over its fill, border and shadows. The rim's light always comes from the top-left.
namespace rarade {

struct BoxShadow {
    QColor color;
    QPointF offset;
    double blur = 0;
};

struct BoxGradient {
    enum class Direction {
        vertical, // top to bottom
        horizontal, // left to right, never mirrored
        diagonal, // top-left to bottom-right, never mirrored
        startToEnd, // top-start to bottom-end: mirrored for right to left
    };
    QList<QColor> colors;
    Direction direction = Direction::vertical;
};

// Corner radii in screen terms.
struct ResolvedCorners {
    double topLeft = 0, topRight = 0, bottomLeft = 0, bottomRight = 0;
};

ResolvedCorners resolveCorners(const Corners &corners, Qt::LayoutDirection direction);
QPainterPath roundedPath(const QRectF &rect, const ResolvedCorners &corners);

// Paints the rim on the rounded rectangle; false (nothing painted) when it is under 6 by 6.
bool paintOfficeRim(QPainter &painter, const QRectF &rect, const ResolvedCorners &corners);
// The side like a plain rounded rectangle, then the rim.
void paintOfficeRaisedBorder(
    QPainter &painter, const QRectF &rect, const OfficeRaisedBorder &border, Qt::LayoutDirection direction);
// A soft shadow of path, layered to approximate the blur.
void paintBoxShadow(QPainter &painter, const QPainterPath &path, const BoxShadow &shadow);

struct OfficeBox {
    std::optional<QColor> color;
    std::optional<BoxGradient> gradient;
    std::optional<Side> border;
    Corners corners;
    std::vector<BoxShadow> shadows;
    bool circle = false;
    // False for the plain decorations drawn without the rim.
    bool rim = true;

    // The rim is painted only for rounded rectangles.
    bool paintsRim() const { return rim && !circle && !corners.isZero(); }
    void paint(QPainter &painter, const QRectF &rect, Qt::LayoutDirection direction) const;
    // The room round rect that the shadows need (to keep free inside a widget).
    QMarginsF shadowRoom() const;
};

} // namespace rarade
