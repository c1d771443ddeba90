#pragma once

#include "app/core/json.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// The demo office's devices: six users with their computers, phones and tablets in every approval
// state, the enrollment requests of the two devices that wait, and two device transfers. Writes
// meet the demo's refusal.
namespace rarade::demo {

// The answer of a devices read at path (under "/api/v1") with url's paging, times around now; none
// for a path that is not a devices read.
std::optional<Json> devicesAnswer(const QString &path, const QUrl &url, const QDateTime &now);

} // namespace rarade::demo
