// The developer workbench, in the platform owner's shell and alone as the standalone design
// preview, its previewed application, and the desktop end of phone uploads.
#include "app/registry/application_pages.h"
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/dashboard/workbench/developer_workbench.h"
#include "app/dashboard/workbench/phone_upload.h"
#include "app/net/session/app_session.h"
#include "app/shell/launch_deep_links.h"
#include "app/shell/rarade_app.h"
#include "app/shell/shell_home.h"
#include "app/shell/shell_pages.h"
#include "app/shell/standalone_workbench_root.h"
#include "app/ui/page/page_context.h"

namespace rarade {

namespace {

Task<Json> phoneUploadAnswer(QWidget *parent, PageContext context, Json args)
{
    const std::optional<bool> arrived
        = co_await requestPhoneUpload(parent, std::move(context), json::text(args, "case_id"),
            json::text(args, "client_id"), json::text(args, "document_type").value_or(QString()));
    co_return arrived ? Json(*arrived) : Json();
}

} // namespace

void registerWorkbenchPages(ShellPages &pages)
{
    const ShellPages *registry = &pages;
    pages.addPage(QStringLiteral("DeveloperWorkbench"),
        [registry](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            Navigator *navigator = &context.navigator();
            const QString close = json::text(args, "close").value_or(QStringLiteral("platformHome"));
            DeveloperWorkbenchOptions options;
            options.isArabic = context.isArabic();
            options.onClose = [navigator, close] { navigator->choose(close); };
            options.ownerSession = &context.session();
            options.previewApp = previewApplication(registry);
            return new DeveloperWorkbench(context, std::move(options), parent);
        });
    // The standalone design preview: the workbench alone in Arabic, with no owner session.
    pages.setStandaloneWorkbench([registry](std::function<void()> onClose, QWidget *parent) -> QWidget * {
        const auto workbench = [registry, onClose](const PageContext &context, QWidget *root) -> QWidget * {
            DeveloperWorkbenchOptions options;
            options.isArabic = true;
            options.onClose = onClose;
            options.previewApp = previewApplication(registry);
            return new DeveloperWorkbench(context, std::move(options), root);
        };
        return new StandaloneWorkbenchRoot(workbench, parent);
    });
    // The documents' upload flow asks the user's phone for a document by this name: true when it
    // arrived, false when the user went on without it, null when dismissed.
    pages.addDialog(QStringLiteral("mobile_uploads.requestPhoneUpload"),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            return phoneUploadAnswer(parent, context, args);
        });
    // A desktop never shows a phone's side of an upload: the host only shows its page.
    pages.addHost(
        QStringLiteral("MobileUploadHost"), [](const PageContext &, QWidget *parent) -> ShellHost * {
            ShellHost *host = wiring::panelEntrance(parent);
            host->setObjectName(QStringLiteral("mobile-upload-host"));
            return host;
        });
}

PreviewAppMaker previewApplication(const ShellPages *registry)
{
    // A handle that owns nothing: the registry outlives every page made from it.
    const std::shared_ptr<const ShellPages> pages(std::shared_ptr<const ShellPages>(), registry);
    return
        [pages](const PageContext &context, AppSession &session, bool arabic, QWidget *parent) -> QWidget * {
            RaradeAppOptions options;
            options.home = mainShellHome(pages, std::make_shared<LaunchDeepLinks>());
            options.clock = &context.clock();
            options.timers = &context.timers();
            return new RaradeApp(session, arabic, std::move(options), parent);
        };
}

} // namespace rarade
