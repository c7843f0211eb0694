// Rounding to the extended format: the one place where every operation and
// the decimal conversion round, at the 128-bit working width.
//
// softext_round(negative, exponent, r, flags), r > 0: the nearest extended to
// r * 2^(exponent - softext_bias - 127), rounded to nearest even at 64 bits as
// the unit does under the program's control word.  A result below the
// normal range is denormalized first and rounded once.  Raises inexact
// when bits are lost; underflow when they are lost from a value below the
// normal range (judged before rounding); overflow and inexact when the
// rounded value is beyond the largest finite one, and the result is then
// the infinity of the sign.
#pragma once

#include "extended/softext_format.h"
#include "extended/uint128.h"

#include <bit>
#include <cstdint>

inline softext_bits softext_round(bool negative, std::int32_t exponent, uint128 r, unsigned& flags);

namespace softext_detail {

// r >> count, with every bit shifted out ORed into the lowest bit.
inline uint128 shift_right_jam(uint128 r, std::int32_t count) {
    if (count <= 0) return r;
    if (count >= 128) return r != 0 ? 1 : 0;
    const uint128 lost = r & ((uint128{1} << count) - 1);
    return (r >> count) | (lost != 0 ? 1 : 0);
}

inline int leading_zeros(uint128 r) {
    const auto high = static_cast<std::uint64_t>(r >> 64);
    return high != 0 ? std::countl_zero(high)
                     : 64 + std::countl_zero(static_cast<std::uint64_t>(r));
}

// sig + rest / 2^64 rounded to nearest even in place, inexact raised when
// rest is not 0; true when the rounding carried out of the 64 bits.
[[gnu::always_inline]] inline bool round_nearest(std::uint64_t& sig, std::uint64_t rest,
                                                 unsigned& flags) {
    if (rest != 0) flags |= softext_inexact;
    if (rest > integer_bit || (rest == integer_bit && (sig & 1) != 0)) return ++sig == 0;
    return false;
}

// softext_round: normalized, denormalized below the normal range, rounded,
// and checked for overflow.
inline softext_bits round_pack(bool negative, std::int32_t exponent, uint128 r, unsigned& flags) {
    const int shift = leading_zeros(r);
    r <<= shift;
    exponent -= shift;
    if (exponent <= 0) {  // below the normal range: denormalized first
        r = shift_right_jam(r, 1 - exponent);
        exponent = 0;
    }
    auto sig = static_cast<std::uint64_t>(r >> 64);
    const auto rest = static_cast<std::uint64_t>(r);
    if (exponent == 0 && rest != 0) flags |= softext_underflow;
    if (round_nearest(sig, rest, flags)) {
        sig = integer_bit;
        ++exponent;
    }
    if (exponent == 0 && (sig & integer_bit) != 0) exponent = 1;  // rounded up to the least normal
    if (exponent >= max_exponent) {
        flags |= softext_overflow | softext_inexact;
        return infinity(negative);
    }
    return {sig, sign_exponent(negative, exponent)};
}

// round_pack for a value whose 64-bit significand sig has its leading bit
// set, with rest the bits below it (the lowest one sticky) and e its
// biased exponent: when neither the denormals nor an overflow can come
// into it, by the shortest way.
[[gnu::always_inline]] inline softext_bits round_pair(bool negative, std::int32_t e,
                                                      std::uint64_t sig, std::uint64_t rest,
                                                      unsigned& flags) {
    if (e < 1 || e >= max_exponent - 1) [[unlikely]]
        return round_pack(negative, e, (uint128{sig} << 64) | rest, flags);
    if (round_nearest(sig, rest, flags)) {
        sig = integer_bit;
        ++e;
    }
    return {sig, sign_exponent(negative, e)};
}

// The fast paths' rounding: sig + rest / 2^64, sig's leading bit set and
// rest the bits below it (the lowest one sticky), rounded to nearest even
// into r with the sign bit sign (0 or 0x8000) and the biased exponent e,
// inexact telling whether bits were lost.  True when the result is
// normal and finite whatever the rounding does, e from 1 to 0x7FFD;
// false, with r left alone, when it may be neither.  Rounding up adds
// 2^63 - 1 to rest, or 2^63 when sig is odd: it carries into sig exactly
// when rest is over half, or half with sig odd.
[[gnu::always_inline]] inline bool round_normal(std::uint16_t sign, std::int32_t e,
                                                std::uint64_t sig, std::uint64_t rest,
                                                softext_bits& r, bool& inexact) {
    if (static_cast<std::uint32_t>(e - 1) >= max_exponent - 2) [[unlikely]]
        return false;
    std::uint64_t ignored;
    sig += __builtin_add_overflow(rest, (integer_bit - 1) + (sig & 1), &ignored) ? 1 : 0;
    if (sig == 0) [[unlikely]] {  // carried out: 2^64 is 2^63 one place up
        sig = integer_bit;
        ++e;
    }
    inexact = rest != 0;
    r = {sig, static_cast<std::uint16_t>(sign | e)};
    return true;
}

}  // namespace softext_detail

inline softext_bits softext_round(bool negative, std::int32_t exponent, uint128 r,
                                  unsigned& flags) {
    return softext_detail::round_pack(negative, exponent, r, flags);
}
