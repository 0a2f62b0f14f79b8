#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Float-to-integer conversions without undefined behaviour: a plain cast of a value
// outside the target range is undefined, so the range is checked on the truncated number.
namespace Argl::Internal {

template <typename Int>
bool FitsAfterTruncation(long double value) {
    if (std::isnan(value)) {
        return false;
    }
    const long double truncated = std::trunc(value);
    // Both bounds are powers of two and therefore exact in long double.
    const long double lowest = static_cast<long double>(std::numeric_limits<Int>::min());
    const long double upperExclusive = -lowest;
    return truncated >= lowest && truncated < upperExclusive;
}

// Truncates toward zero; saturates outside the range; NaN gives 0.
template <typename Int>
Int SaturatingTruncate(long double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (FitsAfterTruncation<Int>(value)) {
        return static_cast<Int>(std::trunc(value));
    }
    return value < 0 ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
}

// Rounds to the nearest double; beyond the double range the result is an infinity, as IEEE
// rounding gives, rather than the undefined out-of-range conversion.
inline double RoundToDouble(long double value) {
    constexpr long double maxDouble = std::numeric_limits<double>::max();
    if (!std::isfinite(value) || std::fabs(value) <= maxDouble) {
        return static_cast<double>(value);
    }
    // Halfway between the largest double and 2^1024; a tie rounds to even, i.e. away.
    const long double overflowEdge =
        std::ldexp(2.0L - std::ldexp(1.0L, -std::numeric_limits<double>::digits),
                   std::numeric_limits<double>::max_exponent - 1);
    const double magnitude =
        std::fabs(value) >= overflowEdge ? std::numeric_limits<double>::infinity() : maxDouble;
    return value < 0 ? -magnitude : magnitude;
}

}  // namespace Argl::Internal
