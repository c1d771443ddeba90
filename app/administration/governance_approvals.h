#pragma once

#include "app/core/abort.h"
#include "app/core/task.h"
#include "app/ui/page/page_context.h"

#include <QString>

#include <optional>

class QWidget;

// The step other subsystems take before a sensitive operation: a fresh authenticator code
// exchanged for a proof bound to the operation. Nothing is kept between calls. It ends quietly
// (none) once parent is gone or hidden; callers await it through their controller's untilClosed
// and may pass its abortSignal() for the request.
namespace rarade {

// The proof id the server gives for a six-digit code bound to purpose, request and scope; none
// when the user cancelled. Failures are told inside the form, which stays open.
Task<std::optional<QString>> governanceProof(QWidget *parent, PageContext context, QString purpose,
    QString requestId, QString scopeHash, std::optional<AbortSignal> abort = std::nullopt);

} // namespace rarade
