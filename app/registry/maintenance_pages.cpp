// Remote maintenance under the owner's control: the shell's "maintenance" row, the settings
// workspace's maintenance tab and the support centre all open the one page, on the side they ask for.
#include "app/registry/feature_pages.h"

#include "app/office/governance_steps.h"
#include "app/office/maintenance_page.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

#include <nlohmann/json.hpp>

namespace rarade {

void registerMaintenancePages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("MaintenancePage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            return new MaintenancePage(
                context, json::boolean(args, "staff_side") == true, wiring::governanceSteps(), {}, parent);
        });
}

} // namespace rarade
