#pragma once

#include "app/core/json.h"

class QWidget;

// The plain board of panels under the office home: today's hearings, case status, the calendar,
// recent cases and documents, today's tasks, what is coming, performance, the inbox, what needs
// attention and the suggestions, flowing three, two or one to a row, then the module's actions.
namespace rarade {

class ModulePageState;

QWidget *plainBoard(ModulePageState &state, QWidget *parent);

} // namespace rarade
