#pragma once

#include "app/core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The demo office's branch links: one request waiting for owner approvals, one active link with a
// branch of another office, its separation plan and a separation request, and the consents they
// wait for. Writes meet the demo's refusal.
namespace rarade::demo {

// The answer of a branch linking read at path (under "/api/v1"); none for another path.
std::optional<Json> branchLinkingAnswer(const QString &path, const QDateTime &now);

} // namespace rarade::demo
