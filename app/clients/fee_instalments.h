#pragma once

#include "app/core/json.h"

#include <QDate>
#include <QtGlobal>

#include <vector>

// The instalment schedule of a fee claim, computed exactly on integer baisa.
namespace rarade {

// The most instalments one claim may carry.
inline constexpr qint64 maxFeeInstalments = 120;

// The entries {"amount", "due_date"} of a balance of total - upfront paid by `instalment` every
// `months` months from `first`: every entry the full instalment but the last, which carries what is
// left. Each due day is the first date's day clamped to its month, counted from the first date, so
// a series from the 31st returns to the 31st. FormatError "invalid_schedule" for a total below 1, a
// negative upfront, an upfront at or above the total, an instalment below 1 or months outside 1 to
// 12; "too_many_instalments" beyond maxFeeInstalments.
std::vector<Json> feeInstalments(QDate first, int months, qint64 instalment, qint64 total, qint64 upfront);

// year-month-day, month and day in two digits, the year unpadded: "2026-02-28".
QString feeDueDate(QDate day);

} // namespace rarade
