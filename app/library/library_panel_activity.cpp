/*
 * Keeps one flag as a direct, unnamed child of its holder, which is how find recognises it while
 * climbing the parents from a widget. The nearest holder therefore overrides those above it.
 */
#include "app/library/library_panel_activity.h"

#include <QWidget>

namespace rarade {

LibraryPanelActivity::LibraryPanelActivity(QWidget *holder, bool active)
    : QObject(holder)
    , active_(active)
{
}

void LibraryPanelActivity::setActive(bool active)
{
    if (active == active_) {
        return;
    }
    // Stored before the signal, so a slot that calls active() reads the new value.
    active_ = active;
    emit changed(active_);
}

LibraryPanelActivity *LibraryPanelActivity::find(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (auto *flag = at->findChild<LibraryPanelActivity *>(QString(), Qt::FindDirectChildrenOnly)) {
            return flag;
        }
    }
    return nullptr;
}

bool LibraryPanelActivity::of(const QWidget *widget)
{
    const LibraryPanelActivity *flag = find(widget);
    return !flag || flag->active();
}

} // namespace rarade

#include "moc_library_panel_activity.cpp"
