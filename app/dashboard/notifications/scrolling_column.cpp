/*
 * Builds a scroll area with an empty column in it and hands the column back through the out
 * parameter.
 */
#include "app/dashboard/notifications/scrolling_column.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade::notification_parts {

QScrollArea *scrollingColumn(QWidget *page, QVBoxLayout **column)
{
    auto *scroll = new QScrollArea(page);
    // Without this the content would keep its own size instead of following the viewport's width.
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
