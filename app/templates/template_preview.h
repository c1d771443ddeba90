#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

// The independent preview of a template, in a second window of the program. The record carries
// "title", "text", "arabic" and "allowApproval"; the answer is true when the reviewer approved
// there.
namespace rarade {
class PageContext;
}

namespace rarade::templates {

Task<bool> showAdaptiveTemplatePreview(const PageContext &context, Json record);

} // namespace rarade::templates
