#pragma once

#include "app/core/json.h"

#include <QString>

#include <optional>

// The demo office's WhatsApp settings: both reminder rule sets, the reply settings and the signed-in
// lawyer's own sending mode, as a small office that has just begun with the Business app has them.
namespace rarade::demo {

// The answer of a WhatsApp settings read at path (under "/api/v1"); none for a path that is not one.
std::optional<Json> whatsAppSettingsAnswer(const QString &path);

} // namespace rarade::demo
