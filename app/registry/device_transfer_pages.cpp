// The office's sensitive device steps, proved through the administration's governance.
#include "app/registry/feature_pages.h"

#include "app/administration/governance_approvals.h"
#include "app/office/device_transfer_panel.h"
#include "app/office/governance_steps.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

void registerDeviceTransferPages(ShellPages &pages)
{
    // Under the device directory, for an office owner who manages devices.
    pages.addPage(QStringLiteral("DeviceTransferPanel"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new DeviceTransferPanel(context, wiring::governanceSteps(), parent);
        });
}

namespace wiring {

GovernanceSteps governanceSteps()
{
    GovernanceSteps steps;
    steps.proof = &governanceProof;
    steps.reviewConsent = &reviewGovernanceConsent;
    return steps;
}

} // namespace wiring
} // namespace rarade
