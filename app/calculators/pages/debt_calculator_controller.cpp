/*
 * Starts the rule refresh and the law link for the debt panel and passes the workspace's rule
 * changes on as its own changed signal.
 */
#include "app/calculators/pages/debt_calculator_controller.h"

#include "app/calculators/pages/debt_calculator_view.h"

namespace rarade {

DebtCalculatorController::DebtCalculatorController(
    PageContext context, DebtWorkspace &workspace, LinkOpener linkOpener, QObject *parent)
    : PageController(std::move(context), parent)
    , workspace_(workspace)
    , linkOpener_(std::move(linkOpener))
{
    connect(&workspace_.rules(), &DebtRuleController::changed, this, &PageController::changed);
}

void DebtCalculatorController::refreshRules()
{
    // A failed refresh is dropped here; the view reads its status text from the workspace.
    run(untilClosed(workspace_.rules().refreshRules()), [](const ApiFailure &) {});
}

void DebtCalculatorController::openLaw()
{
    run(openPublicLink(DebtCalculatorView::lawAddress(), linkOpener_),
        [this](const std::exception &) { Q_EMIT linkFailed(); });
}

} // namespace rarade

#include "moc_debt_calculator_controller.cpp"
