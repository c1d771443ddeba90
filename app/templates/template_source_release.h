#pragma once

#include "app/core/task.h"

#include <QString>

class QWidget;

// The question asked before a type's learning sources are released: how many live sources go and
// how many stay protected. Nothing is released unless the user confirms.
namespace rarade {
class PageContext;
}

namespace rarade::templates {

// "Remove E live sources ... Keep P ..." in the reader's language.
QString sourceReleaseText(bool arabic, qint64 eligible, qint64 kept);

// Opens the confirmation over `over`; true only for "Confirm release".
Task<bool> confirmSourceRelease(QWidget *over, const PageContext &context, qint64 eligible, qint64 kept);

} // namespace rarade::templates
