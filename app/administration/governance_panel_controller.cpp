/*
 * Runs an action on the page controller and turns an ApiFailure that ends it into a notice over
 * the panel.
 */
#include "app/administration/governance_panel_controller.h"

#include "app/ui/failure_texts.h"

#include <QWidget>

#include <utility>

namespace rarade {

GovernancePanelController::GovernancePanelController(PageContext context, QWidget *panel)
    : PageController(std::move(context), panel)
{
}

void GovernancePanelController::runTold(Task<> action)
{
    run(std::move(action), [this](const ApiFailure &failure) {
        // Asked when the failure arrives, as the panel may have been hidden since the action
        // began.
        if (shown()) {
            context().notice(host(), forms::failureText(context().strings(), failure));
        }
    });
}

} // namespace rarade

#include "moc_governance_panel_controller.cpp"
