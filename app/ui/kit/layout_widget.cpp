/*
 * Answers size questions and places children through the subclass's arrange: apply is off for
 * measuring, on for a resize or a relayout.
 */
#include "app/ui/kit/layout_widget.h"

#include <QEvent>
#include <QLayout>
#include <QResizeEvent>

namespace rarade {

LayoutWidget::LayoutWidget(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int LayoutWidget::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize LayoutWidget::sizeHint() const
{
    const int w = preferredWidth();
    return { w, arrange(w, false) };
}

QSize LayoutWidget::minimumSizeHint() const
{
    // No minimum, so a parent may squeeze it and arrange has to cope with very small widths.
    return { 0, 0 };
}

void LayoutWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width(), true);
}

bool LayoutWidget::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        relayout();
        return true;
    }
    return QWidget::event(event);
}

void LayoutWidget::relayout()
{
    arrange(width(), true);
    // The height needed can change while the width stays, and no resize would report that.
    updateGeometry();
}

} // namespace rarade

#include "moc_layout_widget.cpp"
