#include "app/app_library.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/calculators/pages/zeziv_calculators_page.h"
#include "app/shell/launch_deep_links.h"
#include "app/shell/program_entry.h"
#include "app/shell/shell_pages.h"
#include "app/ui/account/account_security_page.h"
#include "app/ui/modules/module_page.h"
#include "app/ui/not_in_this_build_page.h"
#include "app/ui/page_context.h"
#include "app/ui/pages/activity_history_dialog.h"
#include "app/ui/pages/office_terminology_page.h"

#include <memory>

namespace rarade {

namespace {

// The pages, hosts and dialogs of this build under the names the shell asks for. A page issue
// registers its own here; a name left out opens the not-in-this-build page.
std::shared_ptr<const ShellPages> applicationPages()
{
    auto pages = std::make_shared<ShellPages>();
    // The registry outlives every page made from it; a module page opens other parts' pages by name
    // from it.
    const ShellPages *registry = pages.get();
    pages->addPage(QStringLiteral("ModulePage"),
        [registry](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            LaunchDeepLinks &links = launchDeepLinks();
            PendingModuleLinks pending;
            pending.distributionDay = &links.distributionWeek;
            pending.clientName = &links.clientName;
            pending.clientCase = &links.clientCase;
            pending.notificationId = &links.notificationId;
            NamedPageFactory named = [registry, context](const QString &name, const PageArgs &namedArgs,
                                         QWidget *namedParent) -> QWidget * {
                if (const ShellPages::PageFactory *factory = registry->page(name)) {
                    return (*factory)(context, namedArgs, namedParent);
                }
                return new NotInThisBuildPage(context, namedParent);
            };
            return makeModulePage(context, args, parent, pending, std::move(named));
        });
    pages->addPage(QStringLiteral("ZezivCalculatorsPage"), makeZezivCalculatorsPage);
    pages->addPage(QStringLiteral("PlatformAccountSecurityPage"), makePlatformAccountSecurityPage);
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
