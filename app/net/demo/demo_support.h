#pragma once

#include "app/core/json.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// The demo office's support centre: a page of requests in the states a user meets, each with its
// messages, attachments and history, the central queue's figures, approved solutions and one under
// review, two support delegations, the agents a request can be assigned to, and the connection
// test's policy, stored reports and server health. Writes meet the demo's refusal.
namespace rarade::demo {

// The answer of a support read at path (under "/api/v1") with url's query; none for a path that is
// not a support read.
std::optional<Json> supportAnswer(const QString &path, const QUrl &url, const QDateTime &now);

} // namespace rarade::demo
