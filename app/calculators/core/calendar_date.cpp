/*
 * Converts between dates and fixed-width date text, and steps dates by months. Both text readers
 * end in the string_view overload, which tests the shape, then the digits, then the calendar, so
 * each test can rely on the one before it.
 */
#include "app/calculators/core/calendar_date.h"

#include <cstdio>

namespace rarade {

namespace {

// Does no bounds check: the caller must know that from + count lies within text. value is left
// untouched on failure.
bool digitsAt(std::string_view text, std::size_t from, std::size_t count, int *value)
{
    int result = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        result = result * 10 + (c - '0');
    }
    *value = result;
    return true;
}

} // namespace

std::optional<QDate> calendarDateFromText(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    if (!digitsAt(text, 0, 4, &year) || !digitsAt(text, 5, 2, &month) || !digitsAt(text, 8, 2, &day)) {
        return std::nullopt;
    }
    if (year < firstCalendarYear || year > lastCalendarYear || !QDate::isValid(year, month, day)) {
        return std::nullopt;
    }
    return QDate(year, month, day);
}

std::optional<QDate> calendarDateFromText(QStringView text)
{
    if (text.size() != 10) {
        return std::nullopt;
    }
    char ascii[10];
    for (qsizetype i = 0; i < 10; ++i) {
        const char16_t c = text[i].unicode();
        // Refused before narrowing, where U+0131 would turn into 0x31, the digit 1.
        if (c > 0x7f) {
            return std::nullopt;
        }
        ascii[i] = static_cast<char>(c);
    }
    return calendarDateFromText(std::string_view(ascii, 10));
}

bool isCalendarDateText(std::string_view text)
{
    return calendarDateFromText(text).has_value();
}

std::string calendarDateText(QDate date)
{
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) {
        return {};
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year(), date.month(), date.day());
    return buffer;
}

QDate addMonthsClamped(QDate date, int months)
{
    if (!date.isValid()) {
        return {};
    }
    // Count months from year 0 so that negative steps carry into earlier years the same way.
    const qint64 index = qint64(date.year()) * 12 + (date.month() - 1) + months;
    // Rounds down for negative indexes too: -1 gives year -1 and month 12. Two months before
    // January 2026, 24312 - 2 = 24310 gives year 2025 and month 11.
    const int year = static_cast<int>(index >= 0 ? index / 12 : (index - 11) / 12);
    const int month = static_cast<int>(index - qint64(year) * 12) + 1;
    const QDate first(year, month, 1);
    if (!first.isValid()) {
        return {};
    }
    return QDate(year, month, std::min(date.day(), first.daysInMonth()));
}

} // namespace rarade
