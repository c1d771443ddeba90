/*
 * Turns Qt's Arabic texts into ones with Western digits. Dates and month names come from an Arabic
 * QLocale and then pass through westernDigits, while numbers skip that pass because they start
 * from the English locale. Nothing is kept between calls.
 */
#include "app/ui/theme_arabic_dates.h"

namespace rarade {

QString WesternDigitArabicMaterial::westernDigits(QString text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Each digit block is contiguous in Unicode, so the offset carries over: U+0663 minus
        // 0x0660 is 3, which gives "3".
        if (u >= 0x0660 && u <= 0x0669) {
            out += QChar(u'0' + (u - 0x0660));
        } else if (u >= 0x06F0 && u <= 0x06F9) {
            out += QChar(u'0' + (u - 0x06F0));
        } else if (u == 0x066B) {
            out += QLatin1Char('.');
        } else if (u == 0x066C) {
            out += QLatin1Char(',');
        } else if (u == 0x200F || u == 0x061C || u == 0x200E) {
            // Direction marks are dropped wherever they stand in the text, not just beside digits.
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

QString WesternDigitArabicMaterial::formatDate(const QDate &date, DateFormat format)
{
    const QLocale arabic(QLocale::Arabic);
    QString pattern;
    switch (format) {
    case DateFormat::year:
        pattern = QStringLiteral("yyyy");
        break;
    case DateFormat::compactDate:
        pattern = QStringLiteral("d/M/yyyy");
        break;
    case DateFormat::shortDate:
        pattern = QStringLiteral("d MMM yyyy");
        break;
    case DateFormat::mediumDate:
        pattern = QStringLiteral("ddd، d MMM");
        break;
    case DateFormat::longDate:
        pattern = QStringLiteral("dddd، d MMMM yyyy");
        break;
    case DateFormat::yearMonth:
        pattern = QStringLiteral("MMMM yyyy");
        break;
    case DateFormat::shortMonthDay:
        pattern = QStringLiteral("d MMM");
        break;
    }
    return westernDigits(arabic.toString(date, pattern));
}

QString WesternDigitArabicMaterial::monthName(int month)
{
    // month counts from 1 to 12.
    return westernDigits(QLocale(QLocale::Arabic).monthName(month));
}

QString WesternDigitArabicMaterial::formatNumber(double value, int decimals)
{
    const QLocale english(QLocale::English);
    // Negative decimals selects Qt's default form, at most six significant digits; 1234.5 with
    // decimals 2 gives "1,234.50".
    return decimals < 0 ? english.toString(value) : english.toString(value, 'f', decimals);
}

QString WesternDigitArabicMaterial::twoDigits(int value)
{
    // Pads but doesn't cut: 7 gives "07", 123 stays "123".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace rarade
