#include "app/templates/template_preview.h"

#include "app/ui/page/navigator.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "app/ui/page/page_context.h"

#include <nlohmann/json.hpp>

namespace rarade::templates {

// This build has no second preview window yet: it says so and nothing is approved.
Task<bool> showAdaptiveTemplatePreview(const PageContext &context, Json record)
{
    Q_UNUSED(record);
    auto *page = new NotInThisBuildPage(context);
    co_await untilPopped(context.pushPage(QString(), page));
    co_return false;
}

} // namespace rarade::templates
