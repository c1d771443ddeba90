#pragma once

#include "app/branches/unified_case_browser_controller.h"
#include "app/core/task.h"

class QWidget;

// The details of a linked case over the browser: its lines, its timeline and documents with their
// print and save buttons, and Edit and Archive where the case is another office's and allows them.
namespace rarade {

// Completes with the controller's Choice: closed, or edit or archive once the dialog has closed.
Task<int> showLinkedCase(QWidget *host, UnifiedCaseBrowserController &controller, LinkedCase linked);

} // namespace rarade
