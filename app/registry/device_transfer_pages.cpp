// The office's sensitive device steps, proved through the administration's governance.
#include "app/registry/feature_pages.h"

#include "app/administration/governance_approvals.h"
#include "app/office/governance_steps.h"

namespace rarade::wiring {

GovernanceSteps governanceSteps()
{
    GovernanceSteps steps;
    steps.proof = &governanceProof;
    steps.reviewConsent = &reviewGovernanceConsent;
    return steps;
}

} // namespace rarade::wiring
