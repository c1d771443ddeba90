// The platform owner's measurements, under the names the shell's "platformStorage",
// "platformActivity" and "platformServers" routes ask for, the directory of customer offices, the
// owner's home that "platformHome" asks for with the shell's visible keys, the owner's editors (the
// development chat, the public website and the usage agreement), the directory route of one office
// number, the configuration registry, the new office registration and the managed office servers of
// "platformUpdates".
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/net/api/api.h"
#include "app/platform/managed_offices_page.h"
#include "app/platform/new_office_registration_page.h"
#include "app/platform/office_directory.h"
#include "app/platform/office_directory_settings.h"
#include "app/platform/owner/agreement_editor.h"
#include "app/platform/owner/owner_enrollment_panel.h"
#include "app/platform/owner/platform_servers_page.h"
#include "app/platform/platform_chat_page.h"
#include "app/platform/platform_configuration_panel.h"
#include "app/platform/platform_home.h"
#include "app/platform/platform_metrics_page.h"
#include "app/platform/platform_website_page.h"
#include "app/shell/launch_deep_links.h"
#include "app/shell/main_shell.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

namespace {

// Whether the run was started to show the storage panel's sample upload alerts: the shell's own
// links, as a previewed shell keeps its own, else the process's.
bool storageAlertsPreview(const PageContext &context)
{
    auto *shell = dynamic_cast<MainShell *>(&context.navigator());
    const LaunchDeepLinks &links = shell ? shell->deepLinks() : launchDeepLinks();
    return links.storageAlertsPreview;
}

} // namespace

void registerPlatformPages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("PlatformMetricsPage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            PlatformMetricsOptions options;
            options.storage = json::boolean(args, "storage").value_or(false);
            options.focus = json::text(args, "focus");
            options.alertsExpanded = storageAlertsPreview(context);
            return new PlatformMetricsPage(context, std::move(options), parent);
        });
    pages.addPage(QStringLiteral("PlatformServersPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new PlatformServersPage(context, storageAlertsPreview(context), parent);
        });
    pages.addPage(QStringLiteral("OwnerEnrollmentPanel"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new OwnerEnrollmentPanel(context, parent);
        });
    pages.addPage(QStringLiteral("PlatformOfficeDirectory"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            const Json *records = json::find(args, "records");
            return new PlatformOfficeDirectory(
                context, records ? api::records(*records) : std::vector<Json>(), parent);
        });
    pages.addPage(QStringLiteral("PlatformHomePage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            QStringList visible;
            if (const Json *keys = json::find(args, "visible"); keys && keys->is_array()) {
                for (const Json &key : *keys) {
                    if (key.is_string()) {
                        visible << json::fromStd(key.get<std::string>());
                    }
                }
            }
            PlatformHomeOptions options;
            options.canOpen = [visible](const QString &key) { return visible.contains(key); };
            Navigator *navigator = &context.navigator();
            options.choose = [navigator](const QString &key) { navigator->choose(key); };
            options.ownerReview = json::boolean(args, "owner_view").value_or(false);
            return new PlatformHomePage(context, std::move(options), parent);
        });
    pages.addPage(QStringLiteral("PlatformChatPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new PlatformChatPage(context, parent);
        });
    pages.addPage(QStringLiteral("PlatformWebsitePage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new PlatformWebsitePage(context, parent);
        });
    pages.addPage(QStringLiteral("AgreementEditor"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new AgreementEditor(context, parent);
        });
    pages.addPage(QStringLiteral("OfficeDirectorySettings"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new OfficeDirectorySettings(context, parent);
        });
    pages.addPage(QStringLiteral("PlatformConfigurationPanel"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new PlatformConfigurationPanel(context, {}, parent);
        });
    pages.addPage(QStringLiteral("NewOfficeRegistrationPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new NewOfficeRegistrationPage(context, parent);
        });
    pages.addPage(QStringLiteral("ManagedOfficesPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new ManagedOfficesPage(context, parent);
        });
}

} // namespace rarade
