// The support centre: the shell's "support" row shows a user's own requests, "supportAdmin" the
// central queue; "faq" the built-in questions and answers.
#include "app/registry/feature_pages.h"

#include "app/shell/shell_pages.h"
#include "app/support_desk/support_center.h"
#include "app/support_desk/support_faq.h"
#include "app/ui/page/page_context.h"

#include <nlohmann/json.hpp>

namespace rarade {

void registerSupportDeskPages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("SupportCenter"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            return new SupportCenter(context, json::boolean(args, "central") == true, {}, parent);
        });
    pages.addPage(QStringLiteral("OfficeFaqPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new OfficeFaqPage(context, parent);
        });
}

} // namespace rarade
