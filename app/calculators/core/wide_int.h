#pragma once

#include <QtGlobal>

#include <limits>
#include <optional>

// 128-bit intermediates for calculator arithmetic whose products can pass 64 bits (an amount in
// baisa times a share numerator, before the division that brings it back). Inputs and results stay
// qint64; only the intermediate is wide, and every narrowing is checked.
namespace rarade {

__extension__ typedef __int128 Int128;

// The value when it fits in 64 signed bits.
inline std::optional<qint64> narrowToInt64(Int128 value)
{
    if (value < Int128(std::numeric_limits<qint64>::min())
        || value > Int128(std::numeric_limits<qint64>::max())) {
        return std::nullopt;
    }
    return static_cast<qint64>(value);
}

// a * b, or none when the product leaves 64 bits.
inline std::optional<qint64> checkedMultiply(qint64 a, qint64 b)
{
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return std::nullopt;
    }
    return product;
}

// a + b, or none when the sum leaves 64 bits.
inline std::optional<qint64> checkedAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return std::nullopt;
    }
    return sum;
}

// floor(a * b / divisor) with the product held in 128 bits (rounding towards minus infinity, so
// -7 / 2 gives -4). None when divisor is 0 or the quotient leaves 64 bits.
inline std::optional<qint64> multiplyDivideFloor(qint64 a, qint64 b, qint64 divisor)
{
    if (divisor == 0) {
        return std::nullopt;
    }
    const Int128 product = Int128(a) * Int128(b);
    Int128 quotient = product / divisor;
    if ((product % divisor != 0) && ((product < 0) != (divisor < 0))) {
        quotient -= 1;
    }
    return narrowToInt64(quotient);
}

// The remainder that goes with multiplyDivideFloor: a * b - floor(a * b / divisor) * divisor, which
// has the sign of divisor. None when divisor is 0.
inline std::optional<qint64> multiplyModuloFloor(qint64 a, qint64 b, qint64 divisor)
{
    if (divisor == 0) {
        return std::nullopt;
    }
    const Int128 product = Int128(a) * Int128(b);
    Int128 remainder = product % divisor;
    if (remainder != 0 && ((remainder < 0) != (divisor < 0))) {
        remainder += divisor;
    }
    return static_cast<qint64>(remainder);
}

} // namespace rarade
