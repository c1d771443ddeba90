/*
 * Shows one pixmap item in a scene and keeps zoom_ as a factor over the fitted size, not over the
 * picture's pixels. The wheel and setZoomBounds() go through setZoom(), which clamps and then
 * scales the view by the change; a zoom of 1 goes to fit() instead, which rebuilds the transform
 * from the view's size.
 */
#include "app/documents/pages/zoomable_image_view.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace rarade {

namespace {
constexpr double stepFactor = 1.25;
} // namespace

ZoomableImageView::ZoomableImageView(QWidget *parent)
    : QGraphicsView(parent)
    , item_(new QGraphicsPixmapItem)
{
    auto *scene = new QGraphicsScene(this);
    item_->setTransformationMode(Qt::SmoothTransformation);
    scene->addItem(item_);
    setScene(scene);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHint(QPainter::SmoothPixmapTransform);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
}

void ZoomableImageView::setImage(const QImage &image)
{
    item_->setPixmap(QPixmap::fromImage(image));
    imageSize_ = image.size();
    // Set by hand, because a scene's own rectangle grows with its items but does not shrink for a
    // smaller picture.
    scene()->setSceneRect(item_->boundingRect());
    fit();
}

void ZoomableImageView::fit()
{
    zoom_ = 1;
    resetTransform();
    if (!imageSize_.isEmpty()) {
        fitInView(item_, Qt::KeepAspectRatio);
    }
}

void ZoomableImageView::setZoomBounds(double minimum, double maximum)
{
    minZoom_ = minimum;
    maxZoom_ = maximum;
    setZoom(zoom_);
}

void ZoomableImageView::setZoom(double zoom)
{
    zoom = std::clamp(zoom, minZoom_, maxZoom_);
    if (zoom == 1) {
        fit();
        return;
    }
    // The view already carries the old zoom, so the ratio is applied: from 14, one wheel step asks
    // for 17.5, is clamped to the default 16 and scales by 16 / 14.
    const double factor = zoom / zoom_;
    zoom_ = zoom;
    scale(factor, factor);
}

void ZoomableImageView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (fitted()) {
        fit();
    }
}

void ZoomableImageView::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0 || imageSize_.isEmpty()) {
        event->ignore();
        return;
    }
    // Unless bounds are set, never smaller than fitted: there is nothing to see beyond the page.
    setZoom(zoom_ * std::pow(stepFactor, steps));
    event->accept();
}

} // namespace rarade

#include "moc_zoomable_image_view.cpp"
