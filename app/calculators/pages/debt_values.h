#pragma once

#include "app/calculators/calculator_rule_policy.h"
#include "app/core/json.h"

#include <QString>

#include <string>
#include <string_view>

// Readers of the debt portfolio and its outcome for the screens and the report; none inserts.
namespace rarade {

QString debtText(const Json &object, std::string_view key);
// The member as a text input shows it: a text as typed, a number as written.
QString debtShownValue(const Json &object, std::string_view key);
// An amount of baisa as rial text; 0 when it is missing.
QString debtAmountOf(const Json &object, std::string_view key);
// An integer member (baisa, a number, an index); 0 when it is missing.
qint64 debtInteger(const Json &object, std::string_view key);
bool debtFlag(const Json &object, std::string_view key);
// The member as a list; an empty one when it is missing or not a list.
const Json &debtListOf(const Json &object, std::string_view key);
// Whether the rules in force on date are other than active ones: the report is then marked for
// review.
bool debtRulesUnderReview(const CalculatorRulePolicy &policy, const std::string &date);

} // namespace rarade
