/*
 * Gives the module page's options two builders, which the page calls later to make the office home
 * and the plain board.
 */
#include "app/dashboard/office_home_seams.h"

#include "app/dashboard/plain_board.h"
#include "app/modules/module_page_state.h"

namespace rarade {

void addOfficeHome(ModulePageOptions &options, PanelMaker panels)
{
    // The lambda owns the panel maker, since it runs after this function has returned.
    options.officeHome = [panels = std::move(panels)](ModulePageState &state, const Json &dashboard,
                             std::vector<TodayWorkItem> work, QWidget *parent) {
        return officeHome(state, dashboard, std::move(work), panels, parent);
    };
    options.dashboardBody = [](ModulePageState &state, QWidget *parent) { return plainBoard(state, parent); };
}

} // namespace rarade
