#pragma once

#include "app/core/clock.h"

#include <QDate>
#include <QDateTime>

// Oman's civil time for the calculators: UTC plus four hours, no daylight saving. Read through the
// injectable Clock so that tests can stand on any instant.
namespace rarade {

inline constexpr qint64 omanOffsetSeconds = 14'400;

// The current instant moved four hours forward and labelled UTC: its date and time fields are the
// wall clock in Oman. Compare it with other UTC-labelled values (such as 00:00 UTC of a day).
QDateTime omanNow(const Clock &clock = Clock::system());

// The calendar day in Oman now.
QDate omanToday(const Clock &clock = Clock::system());

} // namespace rarade
