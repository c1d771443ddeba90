/*
 * Shifts the clock's UTC instant by a fixed offset and reads the day from it.
 */
#include "app/calculators/core/oman_clock.h"

#include <QTimeZone>

namespace rarade {

QDateTime omanNow(const Clock &clock)
{
    return clock.nowUtc().toUTC().addSecs(omanOffsetSeconds);
}

QDate omanToday(const Clock &clock)
{
    return omanNow(clock).date();
}

} // namespace rarade
