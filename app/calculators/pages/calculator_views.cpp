#include "app/calculators/pages/zeziv_calculators_page.h"

#include "app/calculators/pages/debt_calculator_view.h"

// The page of each calculator code. A calculator's page joins the hub by declaring its factory
// here and adding a row; a code without a row shows the "not part of this build" page.
namespace rarade {

CalculatorViewFactory calculatorViewFactory(const QString &code)
{
    static const std::vector<std::pair<QString, CalculatorViewFactory>> table = {
        { QStringLiteral("debt"), &DebtCalculatorView::make },
    };
    for (const auto &[key, factory] : table) {
        if (key == code) {
            return factory;
        }
    }
    return nullptr;
}

} // namespace rarade
