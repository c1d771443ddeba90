/*
 * Builds small widgets with their common look already set, and empties a layout before a redraw.
 */
#include "app/cases/daily_bag_widgets.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QScrollArea>

namespace rarade::daily_bag {

QLabel *errorLine(QWidget *parent, const char *name)
{
    QLabel *label = plainLabel(QString(), parent, { .name = name, .readingStart = false });
    tint(label, Tint::error);
    label->hide();
    return label;
}

QProgressBar *busyBar(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    // An empty range makes Qt show a busy animation instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumHeight(4);
    return bar;
}

QScrollArea *plainScroll(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

void retireAll(QLayout *layout)
{
    // Taking index 0 until null empties the layout. A layout item does not own its widget, so the
    // two are disposed of separately.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            retire(widget);
        }
        delete item;
    }
}

} // namespace rarade::daily_bag
