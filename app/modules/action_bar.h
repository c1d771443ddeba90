#pragma once

#include "app/modules/module_page_state.h"

#include <vector>

class QWidget;

// The row of buttons above a module's list that create records or start work in the module.
namespace rarade {

class AppSession;

namespace task_distribution {
// Reading and writing tasks, and then an owner, a secretary, or a lawyer allowed to distribute.
bool canDistributeTasks(const AppSession &session);
} // namespace task_distribution

namespace local_office_archive {
// The office owner holding "backup.manage".
bool available(const AppSession &session);
} // namespace local_office_archive

// The buttons as a wrapping row, 10 pixels apart; null when there is none.
QWidget *moduleActionBar(
    const PageContext &context, const std::vector<ModuleAction> &actions, QWidget *parent);

} // namespace rarade
