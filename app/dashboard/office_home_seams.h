#pragma once

#include "app/dashboard/office_home.h"

// Fills the module page's seams of the dashboard route with the office home and, in the collapsed
// section under it, the plain board. The wide approved dashboard is not part of this build yet, so
// the plain board shows at every width.
namespace rarade {

struct ModulePageOptions;

void addOfficeHome(ModulePageOptions &options, PanelMaker panels);

} // namespace rarade
