#include "app/ui/kit/growing_column.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace rarade {

namespace {

struct Pending {
    QScrollArea *scroll;
    QVBoxLayout *column;
    std::vector<GrowingColumn::Make> makes;
    size_t next = 0;
    int batch;

    void addBatch()
    {
        const size_t end = std::min(makes.size(), next + size_t(std::max(batch, 1)));
        for (; next < end; ++next) {
            QWidget *entry = makes[next]();
            makes[next] = nullptr;
            const int last = column->count() - 1;
            const bool stretchLast = last >= 0 && column->itemAt(last)->spacerItem();
            column->insertWidget(stretchLast ? last : column->count(), entry);
        }
    }

    // Near the end: within one page of the bottom, or nothing to scroll yet.
    void growIfNearEnd()
    {
        const QScrollBar *bar = scroll->verticalScrollBar();
        if (next < makes.size() && bar->value() >= bar->maximum() - bar->pageStep()) {
            addBatch();
        }
    }
};

} // namespace

void GrowingColumn::fill(QScrollArea *scroll, QVBoxLayout *column, std::vector<Make> makes, int batch)
{
    auto pending = std::make_shared<Pending>(Pending { scroll, column, std::move(makes), 0, batch });
    pending->addBatch();
    if (pending->next >= pending->makes.size()) {
        return;
    }
    QScrollBar *bar = scroll->verticalScrollBar();
    // Each batch changes the range, which asks again until the column fills past the view.
    QObject::connect(bar, &QScrollBar::rangeChanged, scroll, [pending] { pending->growIfNearEnd(); });
    QObject::connect(bar, &QScrollBar::valueChanged, scroll, [pending] { pending->growIfNearEnd(); });
}

} // namespace rarade
