#pragma once

#include "app/calculators/pages/debt_controls.h"

class QWidget;

// The bodies of the debt calculator's first three tabs, built from the workspace's state: the
// debts (step 0), their schedules and the as-of date (step 1), the payments and their allocation
// (step 2). Every edit goes to the workspace, which then asks for a rebuild.
namespace rarade {

QWidget *debtEditor(DebtForm &form);
QWidget *scheduleEditor(DebtForm &form);
QWidget *paymentEditor(DebtForm &form);

} // namespace rarade
