#pragma once

#include "app/core/json.h"

#include <QString>

#include <optional>

// The demo office's WhatsApp messages waiting to be sent by hand: hearing and instalment reminders,
// one of them reserved by a colleague who left it lying.
namespace rarade::demo {

// The answer of the manual task list at path (under "/api/v1"); none for another path.
std::optional<Json> whatsAppManualTasksAnswer(const QString &path);

} // namespace rarade::demo
