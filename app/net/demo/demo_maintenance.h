#pragma once

#include "app/core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The demo office's remote maintenance: requests in the states an owner meets, each with its audit
// history, and the technical sections of the one active session. Writes meet the demo's refusal.
namespace rarade::demo {

// The answer of a maintenance read at path (under "/api/v1"), with times around now; none for a
// path that is not a maintenance read.
std::optional<Json> maintenanceAnswer(const QString &path, const QDateTime &now);

} // namespace rarade::demo
