#include "app/app_library.h"

#include "app/shell/program_entry.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page_context.h"
#include "app/ui/pages/activity_history_dialog.h"
#include "app/ui/pages/office_terminology_page.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace rarade {

namespace {

// The pages, hosts and dialogs of this build under the names the shell asks for. A page issue
// registers its own here; a name left out opens the not-in-this-build page.
std::shared_ptr<const ShellPages> applicationPages()
{
    auto pages = std::make_shared<ShellPages>();
    pages->addPage(QStringLiteral("OfficeTerminologyPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new OfficeTerminologyPage(context, parent);
        });
    pages->addDialog(QLatin1String(activityHistoryName),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            return showPanelAudit(parent, context, json::text(args, "panel").value_or(QString()));
        });
    return pages;
}

} // namespace

const char *appLibraryVersion() noexcept
{
    return RARADE_VERSION;
}

} // namespace rarade

void zirore_vavoz_app_start(rarade::AppHost *host)
{
    rarade::startProgram(*host, rarade::applicationPages());
}
