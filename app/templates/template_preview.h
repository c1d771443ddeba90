#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QString>

// The preview of a filled template (the keys TemplatePreviewWindow reads); the answer is true when
// the reviewer approved it. This desktop build shows it in a second process of the program, so
// that the main window stays usable; other platforms show it as a page over the current one.
namespace rarade {
class PageContext;
}

namespace rarade::templates {

enum class TemplatePreviewPlace {
    // A second window of the program, in its own process.
    independentWindow,
    // A page over the current one, without a process or a port.
    page,
};

// For tests: the program the independent preview starts (empty: this program's own executable).
void setIndependentPreviewProgram(QString program);

Task<bool> showAdaptiveTemplatePreview(const PageContext &context, Json record,
    TemplatePreviewPlace place = TemplatePreviewPlace::independentWindow);

} // namespace rarade::templates
