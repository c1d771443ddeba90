#pragma once

#include "app/core/json.h"

#include <QString>

// How the case page's body and its sections write a record's members.
namespace rarade::case_page {

inline const QString dash = QStringLiteral("—");

// The member as text, empty unless it is a JSON string.
QString textOf(const Json &record, const char *key);
// The member's text form trimmed and cut for display, "—" when absent or blank.
QString shownText(const Json &record, const char *key);

} // namespace rarade::case_page
