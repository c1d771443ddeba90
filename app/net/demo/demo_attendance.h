#pragma once

#include "app/core/json.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// The demo office's attendance: the payroll's people working Sunday to Thursday at the office and
// at the courts of Muscat, each month's timesheet up to the office's today (a day in Oman), the
// office's shifts of a day in pages, and the signed-in owner's own salary.
namespace rarade::demo {

// The answer of an attendance read at path (under "/api/v1") with url's query at the instant now;
// none for a path that is not one.
std::optional<Json> attendanceAnswer(const QString &path, const QUrl &url, const QDateTime &now);

} // namespace rarade::demo
