#pragma once

#include "app/core/abort.h"
#include "app/core/task.h"
#include "app/ui/page/page_context.h"

#include <QString>

#include <optional>

class QWidget;

// The two steps other subsystems take before a sensitive operation: a fresh authenticator code
// exchanged for a proof bound to the operation, and an office owner's review and approval of a
// consent the server lists. Nothing is kept between calls. Both end quietly (none, false) once
// the page they run over is gone or hidden. Other subsystems open them over a view of theirs, each
// then on a controller of its own (runOverView), and may pass their abortSignal() for the requests.
namespace rarade {

class PageController;

// The proof step as a flow of the page's controller: its form opens over host(), its requests take
// the controller's abort signal and it ends with the page.
Task<std::optional<QString>> governanceProofOnPage(
    PageController &page, QString purpose, QString requestId, QString scopeHash);

// The proof id the server gives for a six-digit code bound to purpose, request and scope; none
// when the user cancelled. Failures are told inside the form, which stays open.
Task<std::optional<QString>> governanceProof(QWidget *parent, PageContext context, QString purpose,
    QString requestId, QString scopeHash, std::optional<AbortSignal> abort = std::nullopt);

// True once the owner's approval of the consent is recorded: with the account password, or with a
// proof followed by the code sent to the owner's phone. False for a failed load, a copy that does
// not verify, a code not delivered, a failed challenge or a cancel; each but a cancel is told as a
// notice.
Task<bool> reviewGovernanceConsent(
    QWidget *parent, PageContext context, QString consentId, std::optional<AbortSignal> abort = std::nullopt);

} // namespace rarade
