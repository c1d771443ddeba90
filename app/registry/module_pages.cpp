// The module page and what opens through it: the settings hub and workspace, the records the shell
// opens, and the module pages of the desktop chrome.
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/dashboard/home/office_home_seams.h"
#include "app/modules/act_dialogs.h"
#include "app/modules/finance_forms.h"
#include "app/modules/module_page.h"
#include "app/modules/record_opening.h"
#include "app/modules/settings_hub.h"
#include "app/office/local_office_archive.h"
#include "app/shell/launch_deep_links.h"
#include "app/shell/main_shell.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

namespace {

using wiring::inShellFront;

// A run that only refreshes an archive already switched on; its folder is not shown anywhere.
Task<> localArchivePass(AppSession &session)
{
    LocalOfficeArchive::RunOptions options;
    co_await LocalOfficeArchive::run(session, std::move(options));
}

// The new office registration pushed as a full page: true only when it ended with a registration.
Task<bool> pushNewOffice(Navigator *navigator)
{
    PageArgs args = Json::object();
    const Json result
        = co_await navigator->pushNamed(QStringLiteral("NewOfficeRegistrationPage"), std::move(args));
    co_return result.is_boolean() && result.get<bool>();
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
    options.payment
        = [](ModulePageState &state, Json claim) { return finance::payment(state, std::move(claim)); };
    options.moduleAction = [](ModulePageState &state, QString action) {
        acts::ActPages pages;
        pages.feeClaimEditor = [&state](QWidget *) { return state.editFeeClaim(); };
        Navigator *navigator = &state.context().navigator();
        pages.newOfficePage = [navigator](QWidget *) { return pushNewOffice(navigator); };
        return acts::runModuleAct(state, std::move(action), std::move(pages));
    };
    AppSession *session = &context.session();
    options.localArchive = [session] {
        LocalOfficeArchive::RunOptions run;
        run.enable = true;
        return LocalOfficeArchive::run(*session, std::move(run));
    };
    return options;
}

QWidget *modulePage(
    const ShellPages *registry, const PageContext &context, const PageArgs &args, QWidget *parent)
{
    // A previewed shell keeps links of its own, so that a preview acts on none of the process's.
    auto *shell = dynamic_cast<MainShell *>(&context.navigator());
    LaunchDeepLinks &links = shell ? shell->deepLinks() : launchDeepLinks();
    PendingModuleLinks pending;
    pending.distributionDay = &links.distributionWeek;
    pending.clientName = &links.clientName;
    pending.clientCase = &links.clientCase;
    pending.notificationId = &links.notificationId;
    ModulePageOptions options = moduleOptions(context);
    // office home: the dashboard route's home and board, with the panels this build registers
    addOfficeHome(options, wiring::namedPiece(registry, context));
    return makeModulePage(
        context, args, parent, pending, wiring::namedPage(registry, context), std::move(options));
}

// What the desktop chrome runs on a module page it opened; each ends with AbortError when the page
// goes first.
class ModuleChromeActions final : public ChromeModuleActions {
public:
    explicit ModuleChromeActions(ModulePageState &state)
        : state_(state)
    {
    }
    Task<> newCase() override { return state_.untilClosed(state_.newCase()); }
    Task<> newClient() override { return state_.untilClosed(state_.newClient()); }
    Task<> newTask() override { return state_.untilClosed(state_.newTask()); }
    Task<> newSession() override { return state_.untilClosed(state_.newSession()); }
    Task<> weekly() override { return state_.untilClosed(state_.weekly()); }
    Task<> openTaskDistribution() override { return state_.untilClosed(state_.openTaskDistribution()); }
    Task<> openRecord(Json record, QString key) override
    {
        return state_.untilClosed(state_.openRecordNow(std::move(record), std::move(key)));
    }

private:
    ModulePageState &state_;
};

QWidget *chromeModulePage(const ShellPages *registry, const PageContext &context, const QString &key,
    std::function<void(ChromeModuleActions &)> onReady, QWidget *parent)
{
    // Made once the page is, and kept by the page's own options.
    auto actions = std::make_shared<std::unique_ptr<ModuleChromeActions>>();
    ModulePageOptions options = moduleOptions(context);
    options.onReady = [actions, onReady = std::move(onReady)] {
        if (*actions) {
            onReady(**actions);
        }
    };
    Json args = Json::object();
    args["module"] = json::toStd(key);
    auto *page = static_cast<ModulePage *>(
        makeModulePage(context, args, parent, {}, wiring::namedPage(registry, context), std::move(options)));
    *actions = std::make_unique<ModuleChromeActions>(page->state());
    return page;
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
    options.card = wiring::namedPage(registry, context);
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
    options.namedPage = wiring::namedPage(registry, context);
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

} // namespace

void registerModulePages(ShellPages &pages)
{
    const ShellPages *registry = &pages;
    // The shell's quiet refresh of the owner's local archive, once it was switched on.
    pages.setArchivePass(localArchivePass);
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
    pages.setRecordOpener([](QWidget *over, const PageContext &context, QString kind, QString id) {
        return openShellRecord(over, context, std::move(kind), std::move(id));
    });
    pages.setChromeModulePage([registry](const PageContext &context, const QString &key,
                                  std::function<void(ChromeModuleActions &)> onReady, QWidget *parent) {
        return chromeModulePage(registry, context, key, std::move(onReady), parent);
    });
}

} // namespace rarade
