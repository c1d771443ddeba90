#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Amounts in Omani rials as users type them and as the server's salary and fee bodies carry them,
// against exact integer baisa (1 rial = 1,000 baisa). All arithmetic is on the integers; text is
// made only for display and for request bodies. Shared by the fee claims and the salaries.
namespace rarade {

// Arabic-Indic (U+0660-0669) and extended Arabic-Indic (U+06F0-06F9) digits as ASCII ones; every
// other character, direction marks included, stays as it is.
QString asciiDigits(QString text);

// The baisa of a typed amount: trimmed, Arabic digits and the Arabic decimal separator taken as
// ASCII, then 1 to 11 digits of rials and optionally a point and 1 to 3 digits of baisa. Anything
// else (a sign, a grouping separator, a fourth decimal, a bare point) gives none.
std::optional<qint64> salaryBaisa(const QString &text);

// Rials, a point and exactly three digits of baisa: 12500 gives "12.500", 5 gives "0.005".
QString salaryAmount(qint64 baisa);

} // namespace rarade
