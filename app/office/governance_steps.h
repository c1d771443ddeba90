#pragma once

#include "app/core/abort.h"
#include "app/core/task.h"
#include "app/ui/page/page_context.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The governance steps a sensitive office operation takes, which live above this folder: the
// registry fills them with the administration's own, tests script them.
namespace rarade {

struct GovernanceSteps {
    // The proof id for a fresh authenticator code bound to purpose, request id and scope hash;
    // none when the user cancelled.
    std::function<Task<std::optional<QString>>(QWidget *parent, PageContext context, QString purpose,
        QString requestId, QString scopeHash, std::optional<AbortSignal> abort)>
        proof;
    // True once the owner's approval of the consent is recorded, false on a refusal or a cancel.
    std::function<Task<bool>(
        QWidget *parent, PageContext context, QString consentId, std::optional<AbortSignal> abort)>
        reviewConsent;
};

} // namespace rarade
