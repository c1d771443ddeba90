#pragma once

#include "app/core/json.h"
#include "app/ui/strings.h"

#include <QString>

#include <optional>

// Small label rules shared by forms and lists.
namespace rarade::forms {

// The first present, non-null member of "name", "display_name", "number", "title", ... in its text
// form; "سجل بدون اسم" (in both languages) when there is none or the first one is an empty text.
QString recordTitle(const Json &record);

// The catalog text when `text` is a key of either built-in table, else the text itself.
QString formDisplayLabel(const Strings &strings, const QString &text);

// The text form of a JSON value, what a form field starts from (app/core/json.h).
using json::isScalar;
using json::textForm;
// The text form as a list or a card shows it: "—" for a value that has none.
QString shownForm(const Json *value);
// A JSON number cut to an integer (a fraction towards zero); none for anything else or a number
// beyond the 64-bit range.
std::optional<qint64> truncatedInteger(const Json *value);

} // namespace rarade::forms
