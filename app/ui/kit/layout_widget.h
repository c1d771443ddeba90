#pragma once

#include <QWidget>

// A widget that places its children itself for a given width (responsive rows and grids). The
// same computation answers heightForWidth and places the children on resize.
namespace rarade {

class LayoutWidget : public QWidget {
    Q_OBJECT
public:
    explicit LayoutWidget(QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Lays the children out at width (placing them only when apply) and returns the height needed.
    virtual int arrange(int width, bool apply) const = 0;
    // The width sizeHint asks for.
    virtual int preferredWidth() const { return 480; }
    void resizeEvent(QResizeEvent *event) override;
    // A child whose size hint changed (a font applied after it was measured) asks for a new layout.
    bool event(QEvent *event) override;
    // Lays out again at the current width and asks the parent to re-measure.
    void relayout();
};

} // namespace rarade
