#pragma once

#include "app/core/json.h"

#include <QString>

#include <string_view>

// What the library's pages write from a record: a member as text, a name a file can hold.
namespace rarade::templates {

// A member as it is shown: a text as it is, a number in decimal, anything else empty.
QString shownValue(const Json &record, std::string_view key);

// name with each character that no file name holds (backslash, slash, less-than, greater-than,
// colon, double quote, vertical bar, question mark, asterisk and control characters U+0000-U+001F)
// replaced by "_".
QString fileNameSafe(const QString &name);

} // namespace rarade::templates
