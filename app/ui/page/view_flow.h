#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/page_controller.h"

#include <functional>

class QWidget;

// A flow opened by name (a decision, a share, a deadline's outcome) is given only the caller's
// view: it runs on a controller of its own made over that view, as a page's own flows run on the
// page's controller.
namespace rarade {

// Made over the caller's view, it ends the flow with that view and goes when the flow ends.
class ViewFlowController : public PageController {
    Q_OBJECT
public:
    explicit ViewFlowController(PageContext context, QObject *parent = nullptr);
};

// Runs flow on a ViewFlowController over view. A view that goes ends the flow at its wait and takes
// the controller with it, and the run completes; otherwise the controller goes once the flow is
// over, and a failure of the flow reaches the caller.
Task<> runOverView(QWidget *view, PageContext context, std::function<Task<>(PageController &)> flow);

} // namespace rarade
