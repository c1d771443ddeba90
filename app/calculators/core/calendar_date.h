#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

// Calendar dates of the calculators: texts "YYYY-MM-DD" of real days from 1900-01-01 to 2200-12-31.
// For such texts, comparing the texts compares the days.
namespace rarade {

inline constexpr int firstCalendarYear = 1900;
inline constexpr int lastCalendarYear = 2200;

// The day named by a text of exactly four ASCII digits, "-", two digits, "-", two digits, that is a
// real calendar day (2023-02-29 and 2024-13-01 are not) with a year from 1900 to 2200. None for any
// other text, spaces included.
std::optional<QDate> calendarDateFromText(std::string_view text);
std::optional<QDate> calendarDateFromText(QStringView text);
bool isCalendarDateText(std::string_view text);

// The day written "YYYY-MM-DD" (the year with four digits; days outside 0001-9999 are not written).
std::string calendarDateText(QDate date);

// Steps whole months from date: the same day of the target month, or the target month's last day
// when that month is shorter (2026-01-31 plus one month is 2026-02-28). months may be negative.
QDate addMonthsClamped(QDate date, int months);

} // namespace rarade
