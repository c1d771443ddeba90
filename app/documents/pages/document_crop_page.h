#pragma once

#include "app/ui/page/page_context.h"
#include "app/ui/page/page_result.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QPushButton;

// The crop page of the page editor: the page's picture fitted inside, a drag selects the part to
// keep, "Apply crop" answers it as [left, top, right, bottom] fractions of the picture; leaving any
// other way answers nothing.
namespace rarade {

// The picture with the selection drawn over it; a drag sets the selection.
class CropCanvas : public QWidget {
    Q_OBJECT

public:
    explicit CropCanvas(QImage image, QWidget *parent = nullptr);

    // Left, top, right, bottom as fractions of the picture.
    const QRectF &selection() const { return selection_; }
    void setSelection(const QRectF &selection);
    // Where the picture is drawn.
    QRectF imageArea() const;

    QSize sizeHint() const override { return { 480, 560 }; }

Q_SIGNALS:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointF fraction(const QPointF &position) const;

    QImage image_;
    QRectF selection_ { 0, 0, 1, 1 };
    std::optional<QPointF> start_;
};

class DocumentCropPage : public QWidget, public PageResult {
    Q_OBJECT

public:
    DocumentCropPage(const PageContext &context, const QByteArray &picture, QWidget *parent = nullptr);

    static QString title(bool arabic);
    CropCanvas *canvas() const { return canvas_; }

private:
    CropCanvas *canvas_;
};

// The one action of a page of the editor, at the trailing edge of a row of its own added to
// layout, after leading when given; the shell's bar above shows the page's title.
QPushButton *pageAction(
    const QString &text, const char *name, QBoxLayout *layout, QWidget *page, QWidget *leading = nullptr);

// Shows the crop page over the editor and waits for its answer.
Task<std::optional<QRectF>> pickPageCrop(PageContext context, QByteArray picture);

} // namespace rarade
