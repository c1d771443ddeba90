/*
 * Builds a scroll area that resizes its content widget to follow the viewport.
 */
#include "app/ui/kit/plain_scroll.h"

#include <QScrollArea>

namespace rarade {

QScrollArea *plainScroll(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

} // namespace rarade
