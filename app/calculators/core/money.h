#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

// Money of the calculators: integer baisa (1 rial = 1,000 baisa), never floating point. Amounts are
// typed and stored as rial texts with at most three decimals and shown with exactly three.
namespace rarade {

inline constexpr qint64 baisaPerRial = 1000;

// The largest whole-rial part baisaFromRialText accepts by default: far below the point where
// whole * 1000 would leave 64 bits. Callers with a tighter bound pass their own.
inline constexpr qint64 maxWholeRials = 1'000'000'000'000'000;

// Reads a rial text exactly, digit by digit (never through a double). Accepted form: "0" or a digit
// 1-9 followed by any digits, then optionally "." and one to three digits. No sign, spaces,
// thousands separators, leading zeros or non-ASCII digits. Answers the amount in baisa ("1.5" gives
// 1500, "1.05" gives 1050), or none for any other text or when the whole rials exceed maxWhole.
std::optional<qint64> baisaFromRialText(std::string_view text, qint64 maxWhole = maxWholeRials);
std::optional<qint64> baisaFromRialText(QStringView text, qint64 maxWhole = maxWholeRials);

// Writes baisa as rials with exactly three decimals and no separators: 1234567 gives "1234.567",
// 5 gives "0.005". A negative amount is written with a leading "-" ("-0.005").
std::string rialText(qint64 baisa);
QString rialQString(qint64 baisa);

} // namespace rarade
