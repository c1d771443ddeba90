#pragma once

#include <QGraphicsView>
#include <QImage>

class QGraphicsPixmapItem;

// A picture fitted inside the view until the user zooms with the wheel; a drag pans it. The page
// editor shows its selected page in it, and the document preview reuses it.
namespace rarade {

class ZoomableImageView : public QGraphicsView {
    Q_OBJECT

public:
    explicit ZoomableImageView(QWidget *parent = nullptr);

    // Shows image fitted again.
    void setImage(const QImage &image);
    QSize imageSize() const { return imageSize_; }
    // The zoom over the fitted picture: 1 while fitted.
    double zoom() const { return zoom_; }
    bool fitted() const { return zoom_ == 1; }
    void fit();
    // The zoom the wheel stays within; 1 to 16 unless set.
    void setZoomBounds(double minimum, double maximum);
    // Sets the zoom over the fitted picture, kept within the bounds.
    void setZoom(double zoom);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QGraphicsPixmapItem *item_;
    QSize imageSize_;
    double zoom_ = 1;
    double minZoom_ = 1;
    double maxZoom_ = 16;
};

} // namespace rarade
