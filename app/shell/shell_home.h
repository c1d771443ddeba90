#pragma once

#include "app/shell/rarade_app.h"

#include <memory>

// The main shell as the application root's signed-in home.
namespace rarade {

class ShellPages;
struct LaunchDeepLinks;

// Makes a MainShell over the root's context and switches, opening pages from pages (none
// registered when null). links: the shell's own deep links, kept as long as the factory; null: the
// process's.
HomeFactory mainShellHome(
    std::shared_ptr<const ShellPages> pages, std::shared_ptr<LaunchDeepLinks> links = nullptr);

} // namespace rarade
