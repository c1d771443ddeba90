#pragma once

#include "app/calculators/core/wide_int.h"
#include "app/core/json.h"

#include <QString>
#include <QStringList>

#include <optional>

// The zakat engine: for one kind of wealth and the user's answers about it, whether zakat is due
// and how much, on exact integers (thousandths of a rial, gram or unit). It never guesses: a missing,
// uncertain or uncovered answer gives a ruling-needed result naming what is missing, never a zero.
namespace rarade {

struct ZakatResult {
    QString summary;
    // The amount due with its unit; empty when nothing is due or a ruling is needed.
    QString amount;
    QStringList details;
    QStringList notes;
    // Reference keys, in order: "minhaj", "jewelry", "money", "land", "livestock", "crops".
    QStringList sources;
};

// The kind is one of "money", "gold", "silver", "trade", "land", "sheep", "cattle", "camels",
// "crops"; answers maps answer keys to texts (a key that is absent or not a text is unanswered).
// Never throws.
ZakatResult calculateZakat(const QString &kind, const Json &answers);

// Trimmed, with "٫" as "." and Arabic-Indic and Persian digits as ASCII digits.
QString zakatNormalize(const QString &text);

// Thousandths of a decimal text of 1 to 9 digits and at most 3 decimals (after zakatNormalize), or
// none.
std::optional<qint64> zakatDecimal(const std::optional<QString> &text);

// numerator / denominator rounded up to `places` decimals, written with exactly that many.
QString zakatFraction(Int128 numerator, Int128 denominator, int places = 3);

// The ways (at most two, fewest large groups first) to make the head count, rounded down to tens,
// from groups of small and large size; the first lower multiple of ten that can be made decides.
QStringList zakatHerdOptions(
    qint64 count, qint64 small, qint64 large, const QString &smallName, const QString &largeName);

} // namespace rarade
