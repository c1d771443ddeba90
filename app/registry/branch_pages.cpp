// The office's branches: the shell's "branches" row and the settings workspace's branches tab
// open the one branch linking page, proved through the administration's governance.
#include "app/registry/feature_pages.h"

#include "app/branches/branch_linking_page.h"
#include "app/office/governance_steps.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

void registerBranchPages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("BranchLinkingPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new BranchLinkingPage(context, wiring::governanceSteps(), parent);
        });
}

} // namespace rarade
