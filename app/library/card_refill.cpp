/*
 * Swaps a list's old box for a new one and hands over one maker per row, so that cards are built
 * as needed instead of all at once.
 */
#include "app/library/card_refill.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/growing_column.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

namespace rarade {

// The box is a reference to the caller's pointer and is updated here, so the caller must pass the
// same variable next time for the old drawing to be found.
void refillCards(QScrollArea *scroll, QVBoxLayout *holder, QWidget *&box, const char *name, int count,
    const std::function<QWidget *(int row, QWidget *parent)> &make)
{
    if (box) {
        retire(box);
    }
    box = new QWidget(scroll->widget());
    box->setObjectName(QString::fromLatin1(name));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    holder->insertWidget(0, box);
    std::vector<GrowingColumn::Make> makes;
    for (int row = 0; row < count; ++row) {
        // The maker may run after this function has returned, so it copies the function, the row
        // and the box pointer; a reference to box would follow the caller's variable to a later
        // drawing.
        makes.emplace_back([make, row, parent = box] { return make(row, parent); });
    }
    GrowingColumn::fill(scroll, column, std::move(makes));
}

} // namespace rarade
