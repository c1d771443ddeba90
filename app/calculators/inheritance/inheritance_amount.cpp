#include "app/calculators/inheritance/inheritance_amount.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace rarade {

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr qint64 maxRials = 1'000'000'000'000;

// The value of a non-negative finite double as digits × 10^exponent, read from its shortest
// round-trip text (at most 17 significant digits, so the digits fit in 64 bits).
struct Decimal {
    std::uint64_t digits = 0;
    int exponent = 0;
};

Decimal shortestDecimal(double value)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    Q_ASSERT(error == std::errc());
    Decimal decimal;
    bool afterPoint = false;
    const char *p = text;
    for (; p != end && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        decimal.digits = decimal.digits * 10 + std::uint64_t(*p - '0');
        if (afterPoint) {
            --decimal.exponent;
        }
    }
    if (p != end) {
        int shift = 0;
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, end, shift);
        decimal.exponent += shift;
    }
    return decimal;
}

std::optional<qint64> baisaOfReal(double value)
{
    if (!std::isfinite(value) || value < 0 || value > double(maxRials)) {
        return std::nullopt;
    }
    if (value == 0) {
        return 0; // also -0.0, whose text carries a sign
    }
    const Decimal decimal = shortestDecimal(value);
    // value × 1,000 = digits × 10^scale.
    const int scale = decimal.exponent + 3;
    if (scale >= 0) {
        std::uint64_t baisa = decimal.digits;
        for (int i = 0; i < scale; ++i) {
            baisa *= 10; // the bound of 10^12 rials keeps this below 10^15
        }
        return qint64(baisa);
    }
    if (-scale > 19) {
        return 0; // below 10^17 × 10^-20 baisa: within 0.001 of zero
    }
    std::uint64_t unit = 1;
    for (int i = 0; i < -scale; ++i) {
        unit *= 10;
    }
    const std::uint64_t whole = decimal.digits / unit;
    const std::uint64_t fraction = decimal.digits % unit;
    // Within 0.001 of a whole number: fraction ≤ unit/1000 or unit − fraction ≤ unit/1000.
    const u128 bound = unit;
    if (u128(fraction) * 1000 > bound && u128(unit - fraction) * 1000 > bound) {
        return std::nullopt;
    }
    return qint64(whole + (2 * u128(fraction) >= bound ? 1 : 0));
}

} // namespace

std::optional<qint64> estateBaisa(const Json &amount)
{
    if (amount.is_number_unsigned()) {
        const auto value = amount.get<std::uint64_t>();
        if (value > std::uint64_t(maxRials)) {
            return std::nullopt;
        }
        return qint64(value) * 1000;
    }
    if (amount.is_number_integer()) {
        const auto value = amount.get<std::int64_t>();
        if (value < 0 || value > maxRials) {
            return std::nullopt;
        }
        return value * 1000;
    }
    if (amount.is_number_float()) {
        return baisaOfReal(amount.get<double>());
    }
    return std::nullopt;
}

} // namespace rarade
