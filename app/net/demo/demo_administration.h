#pragma once

#include "app/core/json.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// The demo office's employee affairs: the owner's own record with a leave balance and requests, the
// leave counting policy, the office's licences and lawyer cards, a page of the staff's leave
// requests and Oman's official holidays of the year.
namespace rarade::demo {

// The answer of an employee affairs read at path (under "/api/v1") with url's query, dated by
// now; none for a path that is not one.
std::optional<Json> administrationAnswer(const QString &path, const QUrl &url, const QDateTime &now);

} // namespace rarade::demo
