#pragma once

#include "app/modules/module_page_state.h"
#include "app/net/session/session_rules.h"

#include <vector>

class QWidget;

// The row of buttons above a module's list that create records or start work in the module.
namespace rarade {

class AppSession;

// The buttons a module offers above its list by its key and the user's rights, and the work some of
// them do themselves (a named page then a reload, a manual file, the office disk archive).
class ModuleActionBar {
public:
    explicit ModuleActionBar(ModulePageState &state)
        : state_(state)
    {
    }

    // The module's buttons in order; empty for modules without any.
    std::vector<ModuleAction> actions();
    // A foreground load, completing with it.
    Task<> refreshPage();

private:
    // Opens a named page; when it closes with true (or at all, unless onlyOnTrue), a reload while
    // shown.
    Task<> openPageThenReload(QString name, Json args, bool reloadAfter, bool onlyOnTrue);
    Task<> manualFile();
    Task<> saveToOfficeDisk();

    ModulePageState &state_;
};

// The buttons as a wrapping row, 10 pixels apart; null when there is none.
QWidget *moduleActionBar(
    const PageContext &context, const std::vector<ModuleAction> &actions, QWidget *parent);

} // namespace rarade
