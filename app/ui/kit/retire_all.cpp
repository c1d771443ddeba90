/*
 * Empties a layout from the front, retiring its widgets and deleting each item that takeAt hands
 * over.
 */
#include "app/ui/kit/retire_all.h"

#include "app/ui/kit/common_widgets.h"

#include <QLayout>

namespace rarade {

void retireAll(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            retire(widget);
        }
        delete item;
    }
}

} // namespace rarade
