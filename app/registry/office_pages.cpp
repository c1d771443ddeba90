// The office's registration, devices and maintenance.
#include "app/registry/feature_pages.h"

#include "app/office/host_candidate_notice.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

#include <nlohmann/json.hpp>

namespace rarade {

void registerOfficePages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("HostCandidateNotice"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            return new HostCandidateNotice(
                context, json::boolean(args, "arabic").value_or(context.isArabic()), parent);
        });
}

} // namespace rarade
