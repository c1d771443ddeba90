/*
 * Reads rial text into integer baisa and writes it back, working on digits so that no rounding
 * enters. The QStringView reader narrows to ASCII and hands over to the string_view one, so both
 * accept the same texts.
 */
#include "app/calculators/core/money.h"

namespace rarade {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<qint64> baisaFromRialText(std::string_view text, qint64 maxWhole)
{
    const std::size_t dot = text.find('.');
    // Without a dot, find gives npos and substr takes the whole text.
    const std::string_view whole = text.substr(0, dot);
    const std::string_view decimals
        = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    if (whole.empty() || (whole.size() > 1 && whole.front() == '0')) {
        return std::nullopt;
    }
    if (dot != std::string_view::npos && (decimals.empty() || decimals.size() > 3)) {
        return std::nullopt;
    }
    qint64 rials = 0;
    for (const char c : whole) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        rials = rials * 10 + (c - '0');
        // Tested after each digit, so a very long number stops here before it can overflow.
        if (rials > maxWhole) {
            return std::nullopt;
        }
    }
    qint64 fraction = 0;
    // Runs three times whatever was typed, which pads short decimals: "1.5" goes 5, 50, 500 and
    // ends as 1500.
    for (std::size_t i = 0; i < 3; ++i) {
        if (i < decimals.size()) {
            if (!isDigit(decimals[i])) {
                return std::nullopt;
            }
            fraction = fraction * 10 + (decimals[i] - '0');
        } else {
            fraction *= 10;
        }
    }
    return rials * baisaPerRial + fraction;
}

std::optional<qint64> baisaFromRialText(QStringView text, qint64 maxWhole)
{
    // Every accepted character is ASCII; anything else is refused before the digit reading.
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (c.unicode() > 0x7f) {
            return std::nullopt;
        }
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    return baisaFromRialText(std::string_view(ascii), maxWhole);
}

std::string rialText(qint64 baisa)
{
    // Work on the magnitude as unsigned so that the most negative value does not overflow.
    const bool negative = baisa < 0;
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(baisa) : static_cast<quint64>(baisa);
    std::string fraction = std::to_string(magnitude % baisaPerRial);
    // The remainder is below 1000, so it has at most three digits and the padding count cannot go
    // negative. 5 becomes "005".
    fraction.insert(0, 3 - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(magnitude / baisaPerRial) + "." + fraction;
}

QString rialQString(qint64 baisa)
{
    return QString::fromStdString(rialText(baisa));
}

} // namespace rarade
