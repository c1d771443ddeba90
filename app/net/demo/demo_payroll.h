#pragma once

#include "app/core/json.h"

#include <QString>
#include <QUrl>

#include <optional>

// The demo office's payroll: thirty employees of an Omani law office with their monthly salaries in
// exact baisa, paged by 25 as the office server pages them, the same people as the HR list, and each
// one's file with its certificates.
namespace rarade::demo {

// The answer of a payroll read at path (under "/api/v1") with url's query; none for a path that is
// not one.
std::optional<Json> payrollAnswer(const QString &path, const QUrl &url);

// The employees of the list, by their place in it: how many, each one's id and name.
int staffCount();
QString staffId(int index);
QString staffName(int index);

} // namespace rarade::demo
