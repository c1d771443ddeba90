#pragma once

#include "app/core/json.h"
#include "app/core/url.h"
#include "app/ui/forms/form_field.h"
#include "app/ui/strings.h"

#include <optional>
#include <utility>
#include <vector>

// The classification every form that creates or classifies a case asks: the case type, the
// authority (asked, never stored) and the court stage, which the authority "prosecution" replaces.
namespace rarade::case_deadline_panel {

// The ten case types, stored value to Arabic label, in the order forms offer them.
const std::vector<std::pair<QString, QString>> &caseTypeLabels();

// case_type, case_authority and case_stage, all required, prefilled from a case record when given;
// the stage is shown only while the authority is "court".
std::vector<FieldSpec> caseClassificationFields(
    const Strings &strings, const std::optional<Json> &existing = std::nullopt);

// Removes case_authority; "prosecution" becomes the case_stage.
void applyCaseClassification(url::QueryItems &values);

} // namespace rarade::case_deadline_panel
