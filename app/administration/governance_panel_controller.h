#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

class QWidget;

namespace rarade {

// The controller of a settings hub governance panel: the panel is its host(), its actions run on
// its scope, and an ApiFailure that ends one is told as a notice over the panel while the panel is
// still shown.
class GovernancePanelController : public PageController {
    Q_OBJECT
public:
    GovernancePanelController(PageContext context, QWidget *panel);

protected:
    void runTold(Task<> action);
};

} // namespace rarade
