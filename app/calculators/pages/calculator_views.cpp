#include "app/calculators/pages/inheritance_calculator_page.h"
#include "app/calculators/pages/zakat_calculator_page.h"
#include "app/calculators/pages/zeziv_calculators_page.h"

#include "app/calculators/pages/debt_calculator_view.h"

// The page of each calculator code. A calculator's page joins the hub by putting its factory on its
// code's row (declared in the page's own header, included here); a row left null shows the "not
// part of this build" page at that position.
namespace rarade {

namespace {

QWidget *inheritanceView(const CalculatorViewArgs &args)
{
    InheritanceCalculatorOptions options;
    if (args.hub.readAsset()) {
        options.readAsset = args.hub.readAsset();
    }
    options.reports = args.hub.reportOptions();
    return new InheritanceCalculatorPage(
        args.context, args.hub.officeIdentity(), std::move(options), args.parent);
}

QWidget *zakatView(const CalculatorViewArgs &args)
{
    ZakatCalculatorOptions options;
    options.reports = args.hub.reportOptions();
    return new ZakatCalculatorPage(args.context, args.hub.officeIdentity(), std::move(options), args.parent);
}

} // namespace

CalculatorViewFactory calculatorViewFactory(const QString &code)
{
    static const std::vector<std::pair<QString, CalculatorViewFactory>> table = {
        { QStringLiteral("debt"), &DebtCalculatorView::make },
        { QStringLiteral("inheritance"), inheritanceView },
        { QStringLiteral("zakat"), zakatView },
        { QStringLiteral("labor"), nullptr },
        { QStringLiteral("deadlines"), nullptr },
        { QStringLiteral("courtFees"), nullptr },
        { QStringLiteral("alimony"), nullptr },
        { QStringLiteral("lawyerFees"), nullptr },
    };
    for (const auto &[key, factory] : table) {
        if (key == code) {
            return factory;
        }
    }
    return nullptr;
}

} // namespace rarade
