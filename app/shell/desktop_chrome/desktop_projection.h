#pragma once

#include "app/core/json.h"

#include <QDate>
#include <QString>

#include <vector>

// The rows the desktop chrome's page draws its lists from: each record cut down to the fields the
// page shows, in the order it reads them, with the office's status words and its days in Oman.
namespace rarade {

// The rows of one list (a destination key of the chrome's lists). userId is the signed-in user's,
// officeToday the current day in Oman.
Json desktopProject(const QString &listKey, const std::vector<Json> &records, const QString &userId,
    const QDate &officeToday);
// The rows of execution files, each completed with its case's summary from caseCache (case id to
// summary) where there is one.
Json desktopProjectExecutions(const std::vector<Json> &records, const Json &caseCache);

// The word a list row shows for a record's "status"; empty for one the office has no word for.
QString desktopStatusLabel(const QString &status);
// The same for an execution file's "status".
QString desktopExecutionStatusLabel(const QString &status);

} // namespace rarade
