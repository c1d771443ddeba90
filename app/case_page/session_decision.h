#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <functional>

class QWidget;

// What the lawyer records after a hearing (the decision, the next hearing, a judgment, urgent
// orders, fees and one document) and what completing a case task records beside it; both end in
// the follow-up to the filing deadline the server derived from a judgment.
namespace rarade {

namespace pages {

inline constexpr char sessionDecisionName[] = "pages.sessionDecision";
inline constexpr char completeCaseTaskName[] = "pages.completeCaseTask";
inline constexpr char requiredActionsBoardName[] = "RequiredActionsBoard";

// Offers to share a saved decision with the client: the page's controller, the hearing and the
// summary ("decision", "next_session_at", "urgent_orders"). It never fails outward.
using ShareSessionPortal = std::function<Task<>(PageController &page, Json hearing, Json summary)>;

struct SessionDecisionOptions {
    // Empty: the decision is not offered for sharing.
    ShareSessionPortal shareSessionPortal;
};

// The flows run on the controller of the page that starts them: their dialogs open over its host()
// and they end with it, at the dialog or the step they were waiting for.

// The decision dialog of one hearing over the page, or its read-only view without "sessions.write"
// or once the hearing is no longer scheduled; then the share and the follow-up, while the page is
// still shown. Completes when the whole flow is over; failures stay inside the dialog. The caller
// reloads what it shows.
Task<> sessionDecision(PageController &page, Json hearing, SessionDecisionOptions options = {});

// The completion dialog of one task, with the judgment and orders of a case task, then the
// follow-up.
Task<> completeCaseTask(PageController &page, Json task);

// After a judgment: the notice that the filing deadline must be set by hand, or the required-actions
// board focused on the deadline the server created; anything else (none after a cancel) does nothing.
Task<> openJudgmentActions(PageController &page, Json answer);

// The flows by name over view, each on a controller of its own (runOverView).
Task<> sessionDecisionOver(
    QWidget *view, PageContext context, Json hearing, SessionDecisionOptions options = {});
Task<> completeCaseTaskOver(QWidget *view, PageContext context, Json task);

} // namespace pages

namespace next_hearing_policy {

// Turns "next_session_choice" of the decision values into "next_session_not_scheduled", keeping
// "next_session_at" only for a set date and noting a hearing left open or skipped in "notes".
// Throws ApiFailure "validateInput" (422) for a set choice without a date, or no known choice.
void applyNextHearingChoice(Json &values, bool arabic);

} // namespace next_hearing_policy

} // namespace rarade
