#pragma once

#include "app/core/url.h"
#include "app/ui/forms/form_field.h"

#include <QString>
#include <QStringList>

#include <vector>

// The form pieces the branch flows share: a required field, a submitted value by key, and the
// eight case-action switches with the actions they choose.
namespace rarade::branch_fields {

FieldSpec required(const char *key, const char *label);
// The submitted value of key; empty when the form left it out.
QString valueOf(const url::QueryItems &values, const char *key);
// One "Yes"/"No" choice per case action, keyed "action_" + the action, "read" starting at "Yes".
std::vector<FieldSpec> caseActionFields();
// The actions whose switch holds "true", in the actions' order.
QStringList chosenCaseActions(const url::QueryItems &values);
// All eight case actions, in their order.
QStringList allCaseActions();
// The catalog key of a case action's label; "approvalScope" for one outside the vocabulary.
QString caseActionLabel(const QString &action);
// The values without the case-action switches.
url::QueryItems withoutCaseActions(url::QueryItems values);

} // namespace rarade::branch_fields
