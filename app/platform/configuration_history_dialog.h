#pragma once

#include "app/core/task.h"
#include "app/platform/configuration_vocabulary.h"
#include "app/ui/page/page_context.h"

class QWidget;

// The detail of one applied configuration revision, over the registry panel until the owner
// closes it.
namespace rarade::configuration_history {

// Opens the detail over host; completes with its result when it is closed or goes.
Task<int> show(QWidget *host, const PageContext &context, const ConfigurationRevisionView &revision);

} // namespace rarade::configuration_history
