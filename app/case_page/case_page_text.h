#pragma once

#include "app/core/json.h"

#include <QString>

// How the case page's body and its sections write a record's members.
namespace rarade::case_page {

inline const QString dash = QStringLiteral("—");

// The member's text form trimmed and cut for display, "—" when absent or blank.
QString shownText(const Json &record, const char *key);
// The page's title: the heading, then " · " and the case's number when it has one.
QString caseTitle(const QString &heading, const QString &number);

} // namespace rarade::case_page
