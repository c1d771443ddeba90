#pragma once

#include "app/core/json.h"
// The pages of the library take their scrolling column from the kit.
#include "app/ui/kit/common_widgets.h"
#include "app/ui/typography.h"

#include <QString>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QVBoxLayout;

// What the library's pages are made of: a record's field as text, plain labels and tappable lines.
namespace rarade {
class UserText;
}

namespace rarade::templates {

// A member as it is shown: a text as it is, a number in decimal, anything else empty.
QString shownValue(const Json &record, std::string_view key);

// name with each character that no file name holds (backslash, slash, less-than, greater-than,
// colon, double quote, vertical bar, question mark, asterisk and control characters U+0000-U+001F)
// replaced by "_".
QString fileNameSafe(const QString &name);

} // namespace rarade::templates
