/*
 * Converts between the text of a number field and a JSON number, in both directions. Reading trims
 * the text, admits it by a pattern and only then converts it, and each failure yields the same
 * quiet NaN. Writing turns that NaN into an empty string.
 */
#include "app/calculators/inheritance/inheritance_flow_numbers.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

namespace rarade {

namespace {

const double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

Json wholeValue(const QString &typed)
{
    // Nine digits at most, so the conversion below cannot overflow; "007" becomes 7, while an
    // empty text, "-3" and "2.0" are refused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    const QString text = typed.trimmed();
    if (!digits.match(text).hasMatch()) {
        return notANumber;
    }
    return text.toLongLong();
}

Json decimalValue(const QString &typed)
{
    // Digits with an optional point: no sign, exponent or words such as "inf".
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,16}(\\.[0-9]*)?$|^\\.[0-9]+$"));
    const QString text = typed.trimmed();
    if (!decimal.match(text).hasMatch()) {
        return notANumber;
    }
    const std::string bytes = text.toStdString();
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (error != std::errc() || end != bytes.data() + bytes.size()) {
        return notANumber;
    }
    return value;
}

QString plainNumber(double value)
{
    if (!std::isfinite(value)) {
        return {};
    }
    // In fixed notation the largest double takes 309 digits and the tiniest stay under 350
    // characters, so 400 is enough.
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (error != std::errc()) {
        return {};
    }
    return QString::fromLatin1(text, int(end - text));
}

QString plainNumber(const Json *value)
{
    if (!value || !value->is_number()) {
        return {};
    }
    // Integers skip the double path, which could round values above 2^53.
    if (value->is_number_integer()) {
        return value->is_number_unsigned() ? QString::number(value->get<quint64>())
                                           : QString::number(value->get<qint64>());
    }
    return plainNumber(value->get<double>());
}

} // namespace rarade
