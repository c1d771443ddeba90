#pragma once

#include "app/dashboard/home/office_home.h"

// Fills the module page's seams of the dashboard route with the office home and, in the collapsed
// section under it, the approved dashboard on wide windows, else the plain board; a role preview
// editing a design on a wide window shows that dashboard alone.
namespace rarade {

struct ModulePageOptions;

void addOfficeHome(ModulePageOptions &options, PanelMaker panels);

} // namespace rarade
