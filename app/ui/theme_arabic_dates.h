#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// Arabic texts of dates and numbers with Western digits. Qt's Arabic locales write Arabic-Indic
// digits; this keeps their month and day names and writes 0-9, with the English decimal
// separator for numbers.
namespace rarade {

class WesternDigitArabicMaterial {
public:
    enum class DateFormat { year, compactDate, shortDate, mediumDate, longDate, yearMonth, shortMonthDay };

    // True for every Arabic locale, whatever its country.
    static bool supports(const QLocale &locale) { return locale.language() == QLocale::Arabic; }

    // Arabic-Indic and Eastern Arabic-Indic digits as 0-9, the Arabic decimal and group separators
    // as "." and ",", and the right-to-left marks Qt puts round numbers removed.
    static QString westernDigits(QString text);

    static QString formatDate(const QDate &date, DateFormat format);
    // The month's name as the date formats write it: "ديسمبر".
    static QString monthName(int month);
    static QString formatNumber(double value, int decimals = -1);
    static QString twoDigits(int value);
};

} // namespace rarade
