#include "app/shell/shell_home.h"

#include "app/shell/launch_deep_links.h"
#include "app/shell/main_shell.h"
#include "app/shell/shell_pages.h"

namespace rarade {

HomeFactory mainShellHome(std::shared_ptr<const ShellPages> pages, std::shared_ptr<LaunchDeepLinks> links)
{
    if (!pages) {
        pages = std::make_shared<const ShellPages>();
    }
    // The factory holds the registry for as long as the root can make a shell.
    return [pages, links](const PageContext &context, RootSwitches switches, QWidget *parent) -> QWidget * {
        MainShellOptions options;
        options.onLanguage = std::move(switches.onLanguage);
        options.onAppearance = std::move(switches.onAppearance);
        options.clock = &context.clock();
        options.timers = &context.timers();
        options.theme = context.theme();
        options.deepLinks = links.get();
        options.notices = [context](QWidget *where, const QString &text) { context.notice(where, text); };
        return new MainShell(context.session(), context.strings(), *pages, std::move(options), parent);
    };
}

} // namespace rarade
