#include "app/ui/kit/busy_bar.h"

#include <QGridLayout>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rarade {

QProgressBar *busyBar(QWidget *parent, BusyBarOptions options)
{
    auto *bar = new QProgressBar(parent);
    if (options.name) {
        bar->setObjectName(QLatin1String(options.name));
    }
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    if (options.thin) {
        bar->setMaximumHeight(4);
    }
    return bar;
}

QStackedWidget *loadingStack(QWidget *page, BusyBarOptions options)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *stack = new QStackedWidget(page);
    outer->addWidget(stack);
    auto *waiting = new QWidget(stack);
    auto *centre = new QGridLayout(waiting);
    QProgressBar *bar = busyBar(waiting, options);
    bar->setFixedWidth(240);
    centre->addWidget(bar, 0, 0, Qt::AlignCenter);
    stack->addWidget(waiting);
    return stack;
}

} // namespace rarade
