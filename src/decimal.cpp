#include "decimal.h"

#include "fpenv.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace {

// The point never needs to move farther than this; beyond it every value
// is already the largest extended or zero.
constexpr std::int64_t point_limit = 1'000'000'000'000'000'000;

std::int64_t clamp_point(std::int64_t p) {
    return p > point_limit ? point_limit : p < -point_limit ? -point_limit : p;
}

constexpr int largest_exponent = 4932;   // of a number that can still fit
constexpr int smallest_exponent = -4952; // below, less than half the least denormal

}  // namespace

void decimal_add_digit(decimal& d, int digit, bool after_point) {
    if (d.digits.empty() && digit == 0) {
        if (after_point) d.point = clamp_point(d.point - 1);
        return;
    }
    if (!after_point) d.point = clamp_point(d.point + 1);
    if (d.digits.size() < decimal_max_digits)
        d.digits += static_cast<char>('0' + digit);
    else if (digit != 0)
        d.dropped_nonzero = true;
}

void decimal_scale(decimal& d, std::int64_t exponent) {
    d.point = clamp_point(d.point + clamp_point(exponent));
}

ext decimal_to_ext(const decimal& d) {
    const ext sign = d.negative ? -1.0L : 1.0L;
    if (d.digits.empty()) return sign * 0.0L;
    const std::int64_t exponent = d.point - 1;
    if (exponent > largest_exponent) return sign * LDBL_MAX;
    if (exponent < smallest_exponent) return sign * 0.0L;

    // The kept digits, then a 1 standing for whatever nonzero was dropped:
    // it moves the value off any halfway point without crossing one.
    std::string text = "0." + d.digits;
    if (d.dropped_nonzero) text += '1';
    text += 'e' + std::to_string(d.point);

    // The C library's conversion rounds correctly but raises its own
    // exceptions on the way; they are held off and the outcome judged here.
    std::fenv_t held;
    std::feholdexcept(&held);
    const ext magnitude = std::strtold(text.c_str(), nullptr);
    std::fesetenv(&held);
    if (std::isinf(magnitude)) fp_fault(fp_overflow);
    return sign * magnitude;
}

float scanned_to_single(ext x) {
    const ext magnitude = std::fabs(x);
    if (magnitude >= std::ldexp(1.0L, 128)) return std::signbit(x) ? -HUGE_VALF : HUGE_VALF;
    if (magnitude < std::ldexp(1.0L, -149)) return std::signbit(x) ? -0.0f : 0.0f;
    // Just below 2^128 the nearest single is the infinity: masked, as the
    // rule for 2^128 and more asks, not a fault.
    std::fenv_t held;
    std::feholdexcept(&held);
    const float narrowed = to_single(x);
    std::fesetenv(&held);
    return narrowed;
}
