#include "scan/decimal.h"

#include "scan/bignum.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

std::int64_t clamp_point(std::int64_t p) {
    return std::clamp(p, -decimal_point_limit, decimal_point_limit);
}

constexpr int largest_exponent = 4932;    // of a number that can still fit
constexpr int smallest_exponent = -4952;  // below, less than half the least denormal

// The nearest extended to N * 10^q, N > 0, by exact integer arithmetic:
// the value is brought to a 128-bit integer r (its lowest bit sticky for
// whatever lies below) times a power of two, and rounded once.
softext_bits nearest_extended(bool negative, bignum n, std::int64_t q, unsigned& flags) {
    if (q >= 0) {
        bignum_multiply_pow5(n, q);
        bignum_shift_left(n, q);  // N * 10^q exactly
        const std::int64_t low = std::max<std::int64_t>(bignum_bit_length(n) - 128, 0);
        return softext_round(negative, static_cast<std::int32_t>(low + softext_bias + 127),
                             bignum_bits_jam(n, low), flags);
    }
    // N / 10^m = N / (5^m * 2^m): a quotient of 127 or 128 bits from
    // N * 2^s / 5^m, the remainder standing as a sticky bit.
    const std::int64_t m = -q;
    bignum divisor{1};
    bignum_multiply_pow5(divisor, m);
    const std::int64_t s = 127 + bignum_bit_length(divisor) - bignum_bit_length(n);
    if (s > 0) bignum_shift_left(n, s);
    if (s < 0) bignum_shift_left(divisor, -s);
    bignum_shift_left(divisor, 127);
    uint128 quotient = 0;
    for (int k = 127; k >= 0; --k) {
        if (bignum_compare(n, divisor) >= 0) {
            bignum_subtract(n, divisor);
            quotient |= uint128{1} << k;
        }
        bignum_shift_right_1(divisor);
    }
    if (!n.empty()) quotient |= 1;
    return softext_round(negative, static_cast<std::int32_t>(-s - m + softext_bias + 127), quotient,
                         flags);
}

}  // namespace

void decimal_add_leading_zeros(decimal& d, std::uint64_t count, bool after_point) {
    if (!after_point) return;
    const auto room = static_cast<std::uint64_t>(d.point + decimal_point_limit);
    d.point = count < room ? d.point - static_cast<std::int64_t>(count) : -decimal_point_limit;
}

void decimal_drop_digits(decimal& d, std::uint64_t count, bool nonzero, bool after_point) {
    if (nonzero) d.dropped_nonzero = true;
    if (after_point) return;
    const auto room = static_cast<std::uint64_t>(decimal_point_limit - d.point);
    d.point = count < room ? d.point + static_cast<std::int64_t>(count) : decimal_point_limit;
}

void decimal_scale(decimal& d, std::int64_t exponent) {
    d.point = clamp_point(d.point + clamp_point(exponent));
}

softext_bits decimal_nearest(const decimal& d, unsigned& flags) {
    if (d.count == 0) return softext_zero(d.negative);
    const std::int64_t exponent = d.point - 1;
    if (exponent > largest_exponent) return softext_largest(d.negative);
    if (exponent < smallest_exponent) return softext_zero(d.negative);

    // The kept digits, then a 1 standing for whatever nonzero was dropped:
    // it moves the value off any halfway point without crossing one.
    std::string digits(d.digits, d.count);
    if (d.dropped_nonzero) digits += '1';
    const std::int64_t q = d.point - static_cast<std::int64_t>(digits.size());
    return nearest_extended(d.negative, bignum_from_digits(digits), q, flags);
}

float scanned_single(softext_bits value) {
    const bool negative = softext_negative(value);
    const std::int32_t e = value.se & 0x7FFF;
    // Magnitude 2^128 or more, the infinities included.
    if (e >= softext_bias + 128) return negative ? -HUGE_VALF : HUGE_VALF;
    // Below 2^-149: zeros, and every extended denormal.
    if (e < softext_bias - 149) return negative ? -0.0f : 0.0f;
    // Just below 2^128 the nearest single is the infinity: masked, as the
    // rule for 2^128 and more asks, not a fault.
    unsigned masked = 0;
    return softext_to_float(value, masked);
}
