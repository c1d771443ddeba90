#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QString>

#include <optional>

class QWidget;

// Handing work on a case to a lawyer who may see it: the whole case from the case page's header, or
// one document from its card. The server names who may be chosen; the form says what is asked and
// by when.
namespace rarade {

class PageController;

namespace case_work_assignment {

// Whether a document card offers the assignment: a document of the case file itself, not an
// attachment kept by the daily bag, not one shared read-only, and of no other access scope.
bool assignable(const Json &document);

// Lists the lawyers of the case and, when there are any, opens the assignment form (with the
// document's title as its preview when one is given). True when the assignment was sent, after the
// notice that says so; false when no lawyer may be chosen, the listing failed (a notice), the
// account changed meanwhile, or the form was cancelled. It runs on owner's scope.
Task<bool> assignCaseWork(PageController &owner, QString caseId, std::optional<Json> document = std::nullopt);

} // namespace case_work_assignment
} // namespace rarade
