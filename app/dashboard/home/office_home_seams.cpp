/*
 * Stores callbacks in the module page's options: two that build widgets with the panel maker, and
 * a pair that decides when the dashboard stands alone and watches for changes to that.
 */
#include "app/dashboard/home/office_home_seams.h"

#include "app/dashboard/design/approved_dashboard.h"
#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/modules/module_page_state.h"

namespace rarade {

void addOfficeHome(ModulePageOptions &options, PanelMaker panels)
{
    // This lambda copies the panel maker and the next one moves it away, so this assignment has to
    // come first.
    options.officeHome
        = [panels](ModulePageState &state, const Json &dashboard, std::vector<TodayWorkItem> work,
              QWidget *parent) { return officeHome(state, dashboard, std::move(work), panels, parent); };
    options.dashboardBody = [panels = std::move(panels)](ModulePageState &state, QWidget *parent) {
        return approved_dashboard::dashboardBody(state, panels, parent);
    };
    // approved dashboard: a role preview editing a design shows it alone on wide windows
    options.dashboardAlone.decide = approved_dashboard::dashboardAlone;
    options.dashboardAlone.watch
        = [](QWidget *page, std::function<void()> changed) { new DesignReader(page, std::move(changed)); };
}

} // namespace rarade
