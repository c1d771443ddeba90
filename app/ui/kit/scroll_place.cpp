/*
 * Carries a scroll position across body swaps: hold reads it, setBody replaces the widget, and the
 * range handler retries as the new body grows. Call hold before setBody.
 */
#include "app/ui/kit/scroll_place.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace rarade {

ScrollPlace::ScrollPlace(QScrollArea *scroll)
    : QObject(scroll)
    , scroll_(scroll)
{
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (pending_) {
            scroll_->verticalScrollBar()->setValue(std::min(*pending_, maximum));
            if (maximum >= *pending_) {
                pending_.reset();
            }
        }
    });
}

void ScrollPlace::hold()
{
    if (!standIn_) {
        held_ = pending_.value_or(scroll_->verticalScrollBar()->value());
    }
}

void ScrollPlace::setBody(QWidget *body, bool keep)
{
    standIn_ = !keep;
    pending_ = keep && held_ > 0 ? std::optional<int>(held_) : std::nullopt;
    scroll_->setWidget(body);
    // The new body may fit without the range changing, so the handler alone could miss it.
    if (pending_ && scroll_->verticalScrollBar()->maximum() >= *pending_) {
        scroll_->verticalScrollBar()->setValue(*pending_);
        pending_.reset();
    }
}

} // namespace rarade
