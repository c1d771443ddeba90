// What linked branches share: the unified case browser the cases module's bar, the branch page and
// the desktop's linked-records command open, and the platform owner's branch-link complaints.
#include "app/registry/feature_pages.h"

#include <nlohmann/json.hpp>

#include "app/branches/branch_complaints.h"
#include "app/branches/unified_case_browser.h"
#include "app/shell/shell_pages.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/page/page_context.h"

namespace rarade {

void registerUnifiedBranchPages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("UnifiedCaseBrowser"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            UnifiedCaseBrowserOptions options;
            options.kind = json::textOr(args, "kind");
            options.desktop = &ReportDesktop::system();
            return new UnifiedCaseBrowser(context, std::move(options), parent);
        });
    pages.addPage(QStringLiteral("PlatformBranchComplaints"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new PlatformBranchComplaints(context, parent);
        });
}

} // namespace rarade
