#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/modules/finance_rows.h"
#include "app/ui/forms/form_field.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The finance module's operations: ledger entries and their review, a claim's payment, a new fee
// claim and the financial report. Each runs on the module page's state, so it ends with the page.
namespace rarade {

class ModulePageState;

namespace finance {

// The fee claim editor shown as a dialog over the page: the claim, or none when cancelled.
using FeeClaimEditor = std::function<Task<std::optional<Json>>(QWidget *over)>;

// Each form saves, says so and reloads the module; a failure stays in the form.
Task<> addEntry(ModulePageState &state, QString category);
Task<> reviewEntry(ModulePageState &state, Json entry);
Task<> payment(ModulePageState &state, Json claim);
// What a payment or a court fee's settlement asks: the day, the method, a reference and the reason.
std::vector<FieldSpec> settlementFields();

// The editor's claim, confirmed on a preview, goes unchanged to the server; the module reloads after
// the confirmation closes. No editor: the dialog registered as "FeeClaimEditor", pushed by name.
// A claim that comes back for another server, office, token or user is dropped.
Task<> newClaim(ModulePageState &state, FeeClaimEditor editor);

// The report's filters, the report read with the filled ones, and the report shown.
Task<> financeReport(ModulePageState &state);

} // namespace finance
} // namespace rarade
