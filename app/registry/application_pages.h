#pragma once

#include "app/dashboard/workbench/developer_workbench_preview.h"
#include "app/shell/shell_pages.h"

#include <memory>

// The pages, hosts and dialogs of this build under the names the shell asks for. A page issue
// registers its own in its feature's file of the registry (feature_pages.h); a name left out
// opens the not-in-this-build page.
namespace rarade {

// Adds them to pages, which must outlive every page made from it: a module page opens other parts'
// pages by name from it.
void registerApplicationPages(ShellPages &pages);

std::shared_ptr<const ShellPages> applicationPages();

// The developer workbench's previewed application: a root of its own over a preview session, whose
// shell opens the pages of registry (which outlives it) on empty deep links of its own.
PreviewAppMaker previewApplication(const ShellPages *registry);

} // namespace rarade
