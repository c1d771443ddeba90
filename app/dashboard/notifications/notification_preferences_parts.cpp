/*
 * Makes two plain widgets for a page to place: a busy bar and a scroll area around an empty
 * column. Both become children of the widget passed in.
 */
#include "app/dashboard/notifications/notification_preferences_parts.h"

#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade::notification_parts {

QProgressBar *runningBar(const char *name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    // Equal minimum and maximum values make Qt show a moving busy indicator instead of a share
    // done.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    return bar;
}

QScrollArea *scrollingColumn(QWidget *page, QVBoxLayout **column)
{
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    scroll->setWidget(content);
    *column = layout;
    return scroll;
}

} // namespace rarade::notification_parts
