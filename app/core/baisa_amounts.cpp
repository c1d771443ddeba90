/*
 * Turns typed rial amounts into whole baisa and baisa back into text. Parsing first makes the
 * digits ASCII, then splits at the point and checks both lengths before any digit is converted.
 */
#include "app/core/baisa_amounts.h"

namespace rarade {

namespace {

// Eleven digits of rials plus the fraction reach at most 99,999,999,999,999 baisa, far inside
// qint64, so the sums need no overflow check.
constexpr int maxRialDigits = 11;
constexpr int maxBaisaDigits = 3;

bool asciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString asciiDigits(QString text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= u'\u0660' && u <= u'\u0669') {
            c = QChar(u'0' + (u - u'\u0660'));
        } else if (u >= u'\u06F0' && u <= u'\u06F9') {
            c = QChar(u'0' + (u - u'\u06F0'));
        }
    }
    return text;
}

std::optional<qint64> salaryBaisa(const QString &text)
{
    // The Arabic decimal separator is the amount's own; the digits are everyone's.
    QString plain = asciiDigits(text.trimmed());
    plain.replace(u'\u066B', u'.');
    // Only the first point splits: "1.2.3" leaves "2.3" as baisa, whose point then fails the digit
    // check.
    const qsizetype point = plain.indexOf(u'.');
    const QStringView rials = point < 0 ? QStringView(plain) : QStringView(plain).left(point);
    const QStringView baisa = point < 0 ? QStringView() : QStringView(plain).mid(point + 1);
    if (rials.isEmpty() || rials.size() > maxRialDigits
        || (point >= 0 && (baisa.isEmpty() || baisa.size() > maxBaisaDigits))) {
        return std::nullopt;
    }
    qint64 value = 0;
    for (QChar c : rials) {
        if (!asciiDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    qint64 fraction = 0;
    // Missing digits count as zeros on the right: "12.5" reads 5, 0, 0 and gives 12 * 1000 + 500 =
    // 12500.
    for (int i = 0; i < maxBaisaDigits; ++i) {
        const QChar c = i < baisa.size() ? baisa[i] : QChar(u'0');
        if (!asciiDigit(c)) {
            return std::nullopt;
        }
        fraction = fraction * 10 + (c.unicode() - u'0');
    }
    return value * 1000 + fraction;
}

QString salaryAmount(qint64 baisa)
{
    const qint64 rest = baisa % 1000;
    return QString::number(baisa / 1000) + u'.'
        + QStringLiteral("%1").arg(rest < 0 ? -rest : rest, 3, 10, QChar(u'0'));
}

} // namespace rarade
