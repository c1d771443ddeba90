#pragma once

#include "app/core/task.h"

#include <QString>

#include <optional>

class QWidget;

// The name of a case document about to be made from a template, asked just before the copy.
namespace rarade {
class PageContext;
}

namespace rarade::templates {

inline constexpr int caseDocumentNameLimit = 160;

// Asks for the name, starting from suggested, in Arabic or English; the trimmed name, or nothing
// when the user cancelled or closed the dialog. Enter confirms nothing: a name is given only by
// the confirm button, and a blank one is not taken. The caller cleans the characters and adds the
// extension. Shown over the window of over when given.
Task<std::optional<QString>> askCaseDocumentName(
    const PageContext &context, bool arabic, QString suggested, QWidget *over = nullptr);

} // namespace rarade::templates
