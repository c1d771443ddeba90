/*
 * Turns loosely typed JSON into values the widgets and the report can use without checks of their
 * own: a missing member becomes an empty text, 0, false or an empty list. DebtOutcome::of uses
 * these readers to copy a whole calculation record into plain structs, so its result does not
 * depend on the record's lifetime.
 */
#include "app/calculators/pages/debt_values.h"

#include "app/calculators/zeziv_debt_engine.h"

#include <nlohmann/json.hpp>

namespace rarade {

QString debtText(const Json &object, std::string_view key)
{
    return json::text(object, key).value_or(QString());
}

// A number is written as JSON writes it, so 250 gives "250" and 12.5 gives "12.5", with no unit or
// grouping. Null, booleans, lists and objects give an empty text.
QString debtShownValue(const Json &object, std::string_view key)
{
    const Json *value = json::find(object, key);
    if (value && value->is_string()) {
        return json::fromStd(value->get<std::string>());
    }
    if (value && value->is_number()) {
        return QString::fromStdString(value->dump());
    }
    return QString();
}

QString debtAmountOf(const Json &object, std::string_view key)
{
    return debtAmount(debtInteger(object, key));
}

// A result of 0 does not tell a missing member from a stored 0.
qint64 debtInteger(const Json &object, std::string_view key)
{
    return json::integer(object, key).value_or(0);
}

bool debtFlag(const Json &object, std::string_view key)
{
    return json::boolean(object, key).value_or(false);
}

// Returns a reference into object, or to one shared empty list, so object must outlive the result;
// a temporary must not be passed.
const Json &debtListOf(const Json &object, std::string_view key)
{
    static const Json empty = Json::array();
    const Json *found = json::find(object, key);
    return found && found->is_array() ? *found : empty;
}

DebtOutcome DebtOutcome::of(const Json &outcome)
{
    DebtOutcome out;
    out.principal = debtInteger(outcome, "principal");
    out.applied = debtInteger(outcome, "applied");
    out.remaining = debtInteger(outcome, "remaining");
    out.received = debtInteger(outcome, "received");
    out.pending = debtInteger(outcome, "pending");
    out.unapplied = debtInteger(outcome, "unapplied");
    out.overdue = debtInteger(outcome, "overdue");
    out.dueToday = debtInteger(outcome, "dueToday");
    out.future = debtInteger(outcome, "future");
    out.futureReceipts = debtInteger(outcome, "futureReceipts");
    for (const Json &debt : debtListOf(outcome, "debts")) {
        // Filled by position, so the order here must match the fields of the struct. Two swapped
        // amounts would still compile, since they have the same type.
        out.debts.push_back({ debtText(debt, "id"), debtText(debt, "title"), debtInteger(debt, "principal"),
            debtInteger(debt, "applied"), debtInteger(debt, "remaining") });
    }
    for (const Json &row : debtListOf(outcome, "rows")) {
        out.rows.push_back({ debtText(row, "debtId"), debtText(row, "title"), debtInteger(row, "number"),
            debtText(row, "due"), debtInteger(row, "amount"), debtInteger(row, "paid"),
            debtInteger(row, "remaining") });
    }
    for (const Json &log : debtListOf(outcome, "logs")) {
        // The trailing empty braces are the allocations, filled in the loop below before the log
        // is moved into the list.
        Log shown { debtFlag(log, "future"), debtInteger(log, "index"), debtText(log, "date"),
            debtInteger(log, "amount"), debtInteger(log, "pending"), debtInteger(log, "unapplied"), {} };
        for (const Json &allocation : debtListOf(log, "allocations")) {
            shown.allocations.push_back({ debtText(allocation, "title"), debtInteger(allocation, "number"),
                debtInteger(allocation, "amount") });
        }
        out.logs.push_back(std::move(shown));
    }
    return out;
}

// A missing status counts as under review too, because an empty optional differs from "ACTIVE".
bool debtRulesUnderReview(const CalculatorRulePolicy &policy, const std::string &date)
{
    return json::text(policy.forDate(date), "status") != QStringLiteral("ACTIVE");
}

} // namespace rarade
