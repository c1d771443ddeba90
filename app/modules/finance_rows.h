#pragma once

#include "app/core/json.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <optional>
#include <vector>

// What the finance screens show of the finance answers, read here so that their widgets get texts,
// figures and models: the money rule, the labels, the month's figure, the summary and ledger tiles,
// and the rows of the ledger entries and of the report's daily receipts.
namespace rarade {

class PageContext;
class Strings;

namespace finance {

// A ledger category or entry state as the reader reads it; any other key unchanged.
QString financeLabel(const Strings &strings, const QString &key);
// A decimal rial text as "12.5 OMR"; "—" for a missing value or one that is no decimal number.
QString moneyText(const Json *value);
// A value as the server sent it: a number keeps its digits, a missing one is empty.
QString valueText(const Json *value);

// Of the finance answers by name (the page's extra answers).
// The money text of the month's "received"; "—" without a monthly answer.
QString monthReceived(const std::optional<Json> &answers);

struct SummaryFigures {
    QString total, received, outstanding, overdue;
};
SummaryFigures summaryFigures(const std::optional<Json> &answers);

struct LedgerFigures {
    // Entries of the category over all periods.
    qint64 total = 0;
    // The money texts of the sums per state; "0 OMR" without a totals row.
    QString approved, pending, rejected;
};
LedgerFigures ledgerFigures(const std::optional<Json> &answers, const QString &category);

// The records of a list answer ("fees", "courtFees", ...) and its "total".
std::vector<Json> panelRecords(const std::optional<Json> &answers, const char *name);
qint64 panelTotal(const std::optional<Json> &answers, const char *name);

// The entries of a ledger: the description (the title, then the review reason), the amount, the
// date and the state's label; the row values "id" and "reviewable" (a pending entry of another
// author, for a finance writer: no one reviews their own). The user and the permission are those
// of context when the entries load.
std::vector<ColumnSpec> ledgerColumns(const Strings &strings);
std::vector<RowValueSpec> ledgerValues(const PageContext &context);

// The report's "received" as sent, "0.000" when missing, and its daily receipts: the day, then
// the amount received at the line's end.
QString reportReceived(const Json &report);
std::vector<Json> dailyReceipts(const Json &report);
std::vector<ColumnSpec> dailyReceiptColumns();

// The confirmation text of a new claim: its title, total and upfront, then its instalments or its
// due date, one a line.
QString claimPreview(const Json &claim, const Strings &strings);

} // namespace finance
} // namespace rarade
