#pragma once

#include "app/core/json.h"

#include <QString>

#include <optional>

// The demo office's WhatsApp sending workflow: its choices per message case, its template library
// beside the ready catalogue, and a number not yet connected to Meta, whose office onboarding
// still awaits the platform's setup.
namespace rarade::demo {

// The answer of a sending workflow read at path (under "/api/v1"); none for a path that is not one.
std::optional<Json> whatsAppWorkflowAnswer(const QString &path);

} // namespace rarade::demo
