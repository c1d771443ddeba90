#pragma once

#include "app/shell/rarade_app.h"

#include <memory>

// The main shell as the application root's signed-in home.
namespace rarade {

class ShellPages;

// Makes a MainShell over the root's context and switches, opening pages from pages (none
// registered when null).
HomeFactory mainShellHome(std::shared_ptr<const ShellPages> pages);

} // namespace rarade
