// The legal calculators' hub.
#include "app/registry/feature_pages.h"

#include "app/calculators/pages/zeziv_calculators_page.h"
#include "app/shell/shell_pages.h"

namespace rarade {

void registerCalculatorPages(ShellPages &pages)
{
    // Passed by name without a wrapping lambda, so its parameters must fit addPage's call:
    // context, arguments, parent.
    pages.addPage(QStringLiteral("ZezivCalculatorsPage"), makeZezivCalculatorsPage);
}

} // namespace rarade
