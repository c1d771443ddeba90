#include "app/ui/kit/busy_bar.h"

#include <QProgressBar>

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

} // namespace rarade
