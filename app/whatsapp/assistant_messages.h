#pragma once

#include "app/core/json.h"

#include <QString>

// How the assistant page reads its outgoing and incoming messages: the status groups it counts by,
// the bilingual labels of statuses, hold reasons and languages, a message's name, the short local
// time it shows, and Meta's capacity as a label.
namespace rarade::assistant {

enum class StatusGroup { queued, held, other };

// "pending", "deferred", "sending", "scheduled", "manual_due", "manual_claimed" are queued;
// "blocked", "failed", "uncertain", "needs_decision" are held.
StatusGroup statusGroup(const QString &status);
bool delivered(const QString &status);
// "sent", "delivered" and "read": green in the log.
bool goodInLog(const QString &status);

// A known status's label; any other shows itself, a missing one "—".
QString statusLabel(const std::optional<QString> &status, bool arabic);
// A known reason's label; "ready" and none give an empty text, any other shows itself.
QString reasonLabel(const std::optional<QString> &reason, bool arabic);
// The same on either face; an unknown or missing code gives "—".
QString languageLabel(const std::optional<QString> &code);

// "display_name", else "template_key", else "Message", cleaned for display.
QString messageName(const Json &entry, bool arabic);
// "client_name", else "from", else "—".
QString senderName(const Json &entry);

// Day/month · HH:mm in local time with Western digits; a text without a zone is UTC. "—" for none
// or a text that does not parse.
QString shortDate(const std::optional<QString> &text);

// The capacity card's value from the workflow policy.
QString capacityLabel(const Json &policy, bool arabic);

} // namespace rarade::assistant
