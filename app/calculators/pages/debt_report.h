#pragma once

#include "app/calculators/debt_workspace.h"
#include "app/calculators/pages/calculator_report.h"
#include "app/calculators/pages/debt_values.h"

// The printable report of the debt calculator's result.
namespace rarade {

// The report of an outcome computed for the result tab; the as-of date, the rules line and the
// review flag are read from the workspace now, when an export asks for it.
CalculatorReport debtCalculatorReport(const DebtWorkspace &workspace, const DebtOutcome &outcome);
CalculatorReport debtCalculatorReport(const DebtWorkspace &workspace, const Json &outcome);

} // namespace rarade
