#pragma once

#include "app/core/json.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The debt and instalment calculator's document (the debt portfolio: debts, their schedules, the
// payments and how each is allocated, and the as-of date) with the operations that create and keep
// it, and calculateDebts, the engine "debt-v1" that imputes the payments to the instalments in
// integer baisa. The portfolio is a plain JSON object that the screens edit in place.
namespace rarade {

// The five kinds of instrument, in the order the debt editor offers them: key and Arabic label.
const std::vector<std::pair<std::string, QString>> &debtSourceKinds();

// A portfolio with the defaults: "next" 1, "asOf" "2026-06-30", "sameParties" "yes", no debts and no
// payments.
Json newDebtPortfolio();

// prefix followed by the portfolio's "next", which is then raised by one; the serial is shared by
// debts, instalments and payments. Throws FormatError when "next" is missing or not an integer.
std::string nextDebtId(Json &portfolio, std::string_view prefix);

// Appends a new debt (one instalment of 1000.000 rials due 2026-01-15 when the limits allow) and
// returns it. The reference is valid until "debts" next changes. Throws FormatError when "debts" is
// not a list or "next" is unusable.
Json &addDebt(Json &portfolio);

struct RebuildDebtOptions {
    // New ids for every instalment instead of keeping the current ones position by position.
    bool reset = false;
};

// Regenerates the schedule of a "single" or "monthly" debt of the portfolio from its principal,
// count and first due date: equal instalments in whole baisa, the remainder on the last one. Leaves
// the schedule as it was (reporting nothing) when those do not allow a schedule within the limits;
// a "custom" debt is never touched. debt must be an element of the portfolio's "debts" (compared by
// address) or a debt outside it.
void rebuildDebt(Json &portfolio, Json &debt, RebuildDebtOptions options = {});

// Appends a new pending payment dated on the portfolio's "asOf" and returns it. The reference is
// valid until "payments" next changes. Throws FormatError when "payments" is not a list.
Json &addDebtPayment(Json &portfolio);

// Turns allocation targets that no longer exist into unallocated ones (and, when the all-debts
// scope changed, every "all" payment into a pending one); answers how many targets it changed.
int reconcileDebtTargets(Json &portfolio, bool allScopeChanged);

// The value as baisa when its text form is an acceptable amount: at most 1,000,000,000 rials with at
// most three decimals (see baisaFromRialText); a JSON number is read in its decimal form, so 2.5
// gives 2500. None for anything else.
std::optional<qint64> debtBaisa(const Json &value);

// baisa (not negative) as rials with exactly three decimals: 1234567 gives "1234.567".
QString debtAmount(qint64 baisa);

// The due date k months after firstDue, clamped to the end of shorter months; the empty text when
// firstDue is not a valid date.
QString debtMonth(QStringView firstDue, int k);

// True for a text "YYYY-MM-DD" of a real day from 1900-01-01 to 2200-12-31; false for any other
// value.
bool debtDateValid(const Json &value);

// An independent deep copy. Throws FormatError for a value JSON cannot carry (binary data, a number
// that is not finite).
Json copyDebtData(const Json &data);

// The value as a list; throws FormatError when it is not one.
const Json &debtList(const Json &value);
Json &debtList(Json &value);

// The position of the portfolio as of its "asOf": the result map, or a map whose only key "error"
// holds the first problem found. Never throws and never changes the portfolio.
Json calculateDebts(const Json &portfolio);

} // namespace rarade
