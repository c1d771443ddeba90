#include "app/registry/application_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/calculators/pages/zeziv_calculators_page.h"
#include "app/case_page/case_page.h"
#include "app/modules/act_dialogs.h"
#include "app/modules/finance_forms.h"
#include "app/modules/module_page.h"
#include "app/modules/record_opening.h"
#include "app/modules/settings_hub.h"
#include "app/office_settings/activity_history_dialog.h"
#include "app/office_settings/office_terminology_page.h"
#include "app/registry/web_chrome/web_engine_chrome_view.h"
#include "app/shell/launch_deep_links.h"
#include "app/shell/main_shell.h"
#include "app/sign_in/account_security_page.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "app/ui/page/page_context.h"

#include <QStackedLayout>

namespace rarade {

namespace {

// A dialog that answers nothing closes with null.
Task<Json> answerless(Task<> dialog)
{
    co_await std::move(dialog);
    co_return Json();
}

// Another part's page or card by its registered name.
NamedPageFactory namedFrom(const ShellPages *registry, const PageContext &context)
{
    return [registry, context](const QString &name, const PageArgs &args, QWidget *parent) -> QWidget * {
        if (const ShellPages::PageFactory *factory = registry->page(name)) {
            return (*factory)(context, args, parent);
        }
        return new NotInThisBuildPage(context, parent);
    };
}

// The shell shows its destination and each page pushed over it as layers of one stack, the last
// pushed in front: a page of the shell is in front when it sits in that layer. A page outside a
// shell has nothing pushed over it.
bool inShellFront(Navigator *navigator, const QWidget *page)
{
    auto *shell = dynamic_cast<MainShell *>(navigator);
    if (!shell || !shell->isAncestorOf(page)) {
        return true;
    }
    auto *layers = qobject_cast<QStackedLayout *>(shell->layout());
    QWidget *front = layers ? layers->currentWidget() : nullptr;
    return !front || front->isAncestorOf(page);
}

// The seams of the module page that other parts of the program fill.
ModulePageOptions moduleOptions(const PageContext &context)
{
    ModulePageOptions options;
    Navigator *navigator = &context.navigator();
    options.inShellFront = [navigator](const QWidget *page) { return inShellFront(navigator, page); };
    options.openPage = [navigator](QString page, PageArgs args) {
        return navigator->pushNamed(std::move(page), std::move(args));
    };
    options.payment = [](ModulePageState &state, Json claim) {
        return finance::payment(state, state.host(), std::move(claim));
    };
    options.moduleAction = [](ModulePageState &state, QString action) {
        acts::ActPages pages;
        pages.feeClaimEditor = [&state](QWidget *) { return state.editFeeClaim(); };
        return acts::runModuleAct(state, std::move(action), std::move(pages));
    };
    return options;
}

QWidget *modulePage(
    const ShellPages *registry, const PageContext &context, const PageArgs &args, QWidget *parent)
{
    LaunchDeepLinks &links = launchDeepLinks();
    PendingModuleLinks pending;
    pending.distributionDay = &links.distributionWeek;
    pending.clientName = &links.clientName;
    pending.clientCase = &links.clientCase;
    pending.notificationId = &links.notificationId;
    return makeModulePage(
        context, args, parent, pending, namedFrom(registry, context), moduleOptions(context));
}

QWidget *settingsHub(const ShellPages *registry, const PageContext &context, QWidget *parent)
{
    Navigator *navigator = &context.navigator();
    SettingsHubOptions options;
    options.onLanguage = context.onLanguage();
    options.onAppearance = context.onAppearance();
    options.openModule = [navigator](const QString &module) { navigator->choose(module); };
    options.openPage = [navigator](const QString &name, const PageArgs &args) {
        return untilPopped(navigator->pushNamed(name, args));
    };
    // Untitled: the bar follows the page's own window title.
    options.showPage = [context](QWidget *page) { return untilPopped(context.pushPage(QString(), page)); };
    options.card = namedFrom(registry, context);
    return new SettingsHub(context, std::move(options), parent);
}

QWidget *settingsPage(
    const ShellPages *registry, const PageContext &context, const PageArgs &args, QWidget *parent)
{
    Navigator *navigator = &context.navigator();
    OfficeSettingsOptions options;
    options.onLanguage = context.onLanguage();
    options.onAppearance = context.onAppearance();
    options.openModule = [navigator](const QString &module) { navigator->choose(module); };
    options.namedPage = namedFrom(registry, context);
    options.modulePage = moduleOptions(context);
    options.tab = json::text(args, "initial_tab").value_or(QStringLiteral("general"));
    return makeSettingsPage(context, std::move(options), parent);
}

// A record the shell opens goes by the module pages' rules, on a state of its own that lists
// nothing: there is no module page under it to reload.
Task<> openShellRecord(QWidget *over, PageContext context, QString kind, QString id)
{
    ModulePageOptions options = moduleOptions(context);
    options.lists = false;
    ModulePageState state(context, kind, std::move(options));
    state.setHost(over);
    co_await state.opening().openById(std::move(kind), std::move(id));
}

// A case's own page: the shell's front-layer test stops its refresh under a pushed page, and the
// document menu comes from the page registered under its name, or is left out.
void registerCasePage(ShellPages &pages)
{
    const ShellPages *registry = &pages;
    pages.addPage(QStringLiteral("CasePage"),
        [registry](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            Navigator *navigator = &context.navigator();
            CasePageOptions options;
            // The shell's bar over a pushed page shows the page's window title.
            options.titleShown = false;
            options.controller.inShellFront
                = [navigator](const QWidget *page) { return inShellFront(navigator, page); };
            options.pieces = [registry, context](const QString &name, const PageArgs &pieceArgs,
                                 QWidget *pieceParent) -> QWidget * {
                const ShellPages::PageFactory *factory = registry->page(name);
                return factory ? (*factory)(context, pieceArgs, pieceParent) : nullptr;
            };
            return makeCasePage(context, args, parent, std::move(options));
        });
}

} // namespace

void registerApplicationPages(ShellPages &pages)
{
    const ShellPages *registry = &pages;
    pages.addPage(QStringLiteral("ModulePage"),
        [registry](const PageContext &context, const PageArgs &args, QWidget *parent) {
            return modulePage(registry, context, args, parent);
        });
    pages.addPage(QStringLiteral("SettingsHub"),
        [registry](const PageContext &context, const PageArgs &, QWidget *parent) {
            return settingsHub(registry, context, parent);
        });
    pages.addPage(QStringLiteral("OfficeSettingsWorkspace"),
        [registry](const PageContext &context, const PageArgs &args, QWidget *parent) {
            return settingsPage(registry, context, args, parent);
        });
    pages.addPage(QStringLiteral("ZezivCalculatorsPage"), makeZezivCalculatorsPage);
    pages.addPage(QStringLiteral("PlatformAccountSecurityPage"), makePlatformAccountSecurityPage);
    pages.addPage(QStringLiteral("OfficeTerminologyPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new OfficeTerminologyPage(context, parent);
        });
    pages.addDialog(QLatin1String(activityHistoryName),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            return answerless(showPanelAudit(parent, context, json::text(args, "panel").value_or(QString())));
        });
    pages.setRecordOpener([](QWidget *over, const PageContext &context, QString kind, QString id) {
        return openShellRecord(over, context, std::move(kind), std::move(id));
    });
    pages.setChromeViewMaker(WebEngineChromeView::maker());
    registerCasePage(pages);
}

std::shared_ptr<const ShellPages> applicationPages()
{
    auto pages = std::make_shared<ShellPages>();
    registerApplicationPages(*pages);
    return pages;
}

} // namespace rarade
