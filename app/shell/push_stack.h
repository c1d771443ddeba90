#pragma once

#include "app/core/abort.h"
#include "app/core/task.h"
#include "app/ui/page/navigator.h"

#include <QString>

class QStackedLayout;
class QWidget;

// The full pages a root shows over its own page, the main shell's and the standalone workbench's
// alike: each pushed page stands in a layer of the root's stacked layout, in front of the ones
// before, under a bar with a back button and its title. Back (or Escape that nothing inside took)
// asks a page that is a PageResult whether it may leave; a page that finishes takes its layer
// with it and answers its push, and so does one that is destroyed, with null.
namespace rarade {

class PushStack {
public:
    // layers: the root's stack, its first layer the root's own page; the root (the layout's
    // widget) holds this and clears it as it goes.
    explicit PushStack(QStackedLayout &layers);

    // Navigator::pushPage: shows page over the root under title (empty: the page's own window
    // title, also as it changes), the bar in Arabic or English. Completes with what the page
    // finished with, or null when it was taken back or destroyed; fails with AbortError when abort
    // was aborted by then.
    Task<Json> push(QString title, QWidget *page, bool arabic, AbortSignal abort);

    // The pages over the root's own, the last one in front.
    int count() const;

    // Deletes every pushed page, the closed ones waiting for their deferred deletion too, so that
    // their waiters end while the root is whole. The root calls it as it goes.
    void clear();

private:
    QStackedLayout &layers_;
    bool clearing_ = false;
};

} // namespace rarade
