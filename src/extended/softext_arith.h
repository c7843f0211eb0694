// The arithmetic of the software extended type: sum, difference, product,
// quotient and the ordered comparison, each rounded once as by softext_round.
//
// softext_add(a, b), softext_sub(a, b), softext_mul(a, b), softext_div(a, b):
//   - a NaN operand gives a quiet NaN, as the unit picks it (see
//     propagate_nan); a signalling one raises invalid;
//   - inf - inf (signs as the operation sees them), 0 * inf, inf / inf and
//     0 / 0 raise invalid and give the unit's default NaN;
//   - a finite nonzero x / 0 raises divide-by-zero and gives the infinity of
//     the quotient's sign;
//   - otherwise the exact result rounded to nearest even at 64 bits, with
//     inexact, underflow and overflow as softext_round raises them.  An exact
//     zero sum of nonzero operands is +0, the sum of two zeros negative
//     only when both are.
//   Denormal is raised when both operands are finite and nonzero and one
//   of them is a denormal.
//
// softext_greater(a, b): a > b, as an ordered comparison: a NaN operand raises
// invalid and gives false.  Zeros of either sign are equal.  Nothing else
// is raised.
#pragma once

#include "extended/softext_round.h"

#include <bit>
#include <cstdint>
#include <utility>

inline softext_bits softext_add(softext_bits a, softext_bits b, unsigned& flags);
inline softext_bits softext_sub(softext_bits a, softext_bits b, unsigned& flags);
inline softext_bits softext_mul(softext_bits a, softext_bits b, unsigned& flags);
inline softext_bits softext_div(softext_bits a, softext_bits b, unsigned& flags);
inline bool softext_greater(softext_bits a, softext_bits b, unsigned& flags);

namespace softext_detail {

// The NaN result of an operation with a NaN operand, as the unit picks it:
// a signalling NaN raises invalid; a quiet NaN wins over a signalling one,
// and of two of the same kind the one with the larger significand.
inline softext_bits propagate_nan(softext_bits a, softext_bits b, unsigned& flags) {
    const bool a_signalling = is_signalling(a), b_signalling = is_signalling(b);
    if (a_signalling || b_signalling) flags |= softext_invalid;
    if (!softext_is_nan(a)) return quieted(b);
    if (!softext_is_nan(b)) return quieted(a);
    if (a_signalling != b_signalling) return quieted(a_signalling ? b : a);
    return quieted(a.sig >= b.sig ? a : b);
}

// A result with the exceptions it raised.  The rare cases run out of line
// and hand their exceptions back whole, so that no flags word of the
// caller's escapes: to the compiler the common path stays a pure
// computation, which it may share between equal expressions.
struct flagged {
    softext_bits value;
    unsigned flags;
};

// cases(args..., flags) in a call of its own.  The caller ORs the flags
// into its word itself: with that merge in a helper of its own the
// compilers inlined differently around it, and Clang's code came out
// slower.  Flattened, cases and all that it calls laid out in it: its
// flags word then stays in a register, without the stack guard that a
// word passed by address brings, and the calls in the fast paths' cold
// branches cost less around them.
template <auto cases, class... Args>
[[gnu::noinline, gnu::const, gnu::flatten]] inline flagged out_of_line(Args... args) {
    unsigned flags = 0;
    const softext_bits value = cases(args..., flags);
    return {value, flags};
}

// A significand shifted right by d places, as the 64 bits that stay
// level and the 64 below them, the lowest of which is sticky for
// whatever falls off beyond.
struct aligned {
    std::uint64_t level, below;
};

[[gnu::always_inline]] inline aligned align(std::uint64_t sig, std::int32_t d) {
    if (d < 64) return {sig >> d, (sig << 1) << (63 - d)};  // d = 0 too, by two shifts
    if (d == 64) return {0, sig};
    if (d < 128) return {0, (sig >> (d - 64)) | ((sig << (128 - d)) != 0 ? 1u : 0u)};
    return {0, sig != 0 ? 1u : 0u};
}

// a + b for finite nonzero operands with normalized significands, b's sign
// already the one the operation gives it: the larger magnitude first, the
// smaller aligned to it with its lost bits kept as a sticky bit.
[[gnu::always_inline]] inline softext_bits add_finite_magnitudes(unpacked a, unpacked b,
                                                                 unsigned& flags) {
    std::int32_t e = a.exp, eb = b.exp;
    std::uint64_t sa = a.sig, sb = b.sig;
    bool negative = a.negative;
    if (e < eb || (e == eb && sa < sb)) {
        std::swap(e, eb);
        std::swap(sa, sb);
        negative = b.negative;
    }
    const aligned small = align(sb, e - eb);
    if (a.negative == b.negative) {
        std::uint64_t sig = sa + small.level, rest = small.below;
        if (sig < sa) {  // carried out: one place to the right
            rest = (rest >> 1) | (rest & 1) | (sig << 63);
            sig = (sig >> 1) | integer_bit;
            ++e;
        }
        return round_pair(negative, e, sig, rest, flags);
    }
    const std::uint64_t rest = 0 - small.below;
    const std::uint64_t sig = sa - small.level - (small.below != 0 ? 1 : 0);
    if (sig == 0) {  // the top 64 bits cancelled: exponents at most one apart
        if (rest == 0) return softext_zero(false);  // x - x is +0 when rounding to nearest
        return round_pack(negative, e, uint128{rest}, flags);  // rest * 2^(e - bias - 127)
    }
    // Normalized again; a shift of more than one place happens only when
    // the exponents are at most one apart, and then nothing was lost.
    const int shift = std::countl_zero(sig);
    if (shift == 0) return round_pair(negative, e, sig, rest, flags);
    return round_pair(negative, e - shift, (sig << shift) | (rest >> (64 - shift)), rest << shift,
                      flags);
}

// a + b, b's sign flipped first when negate_b, for any operands: NaNs,
// infinities and zeros settled here; finite nonzero ones, denormals
// among them, normalized and added as magnitudes.
inline softext_bits add_special_operands(softext_bits a, softext_bits b, bool negate_b,
                                         unsigned& flags) {
    // A zero added to a nonzero number that is no NaN leaves it as it is,
    // and raises nothing: settled first, since the loop adds its lower
    // limit 0 to every abscissa so.
    if (is_zero(b) && a.sig != 0 && (a.se & 0x7FFF) != max_exponent) return a;
    const bool b_negative = softext_negative(b) != negate_b;
    if (softext_is_nan(a) || softext_is_nan(b)) return propagate_nan(a, b, flags);
    if (is_infinity(a)) {
        if (is_infinity(b) && softext_negative(a) != b_negative) {
            flags |= softext_invalid;
            return indefinite;
        }
        return a;
    }
    if (is_infinity(b)) return infinity(b_negative);
    if (is_zero(a) && is_zero(b)) return softext_zero(softext_negative(a) && b_negative);
    if (is_zero(b)) return a;
    if (is_zero(a)) return {b.sig, sign_exponent(b_negative, b.se & 0x7FFF)};
    if ((a.se & 0x7FFF) == 0 || (b.se & 0x7FFF) == 0) flags |= softext_denormal;
    unpacked ub = normalized(b);
    ub.negative = b_negative;
    return add_finite_magnitudes(normalized(a), ub, flags);
}

// a + b, b's sign flipped first when negate_b, by the shortest way: true
// with the sum in r and inexact telling whether bits were lost, when both
// operands are normal and so is the sum, or when b is a zero, which
// leaves a as it is; false, r left alone, for any other case, which
// add_special_operands settles.  The larger magnitude first, the smaller
// aligned to it with its lost bits kept as a sticky bit.
[[gnu::always_inline]] inline bool add_normal(softext_bits a, softext_bits b, bool negate_b,
                                              softext_bits& r, bool& inexact) {
    if (!both_normal(a, b)) {
        // The loop adds its lower limit 0 to every abscissa so.
        if (!is_zero(b) || a.sig == 0 || (a.se & 0x7FFF) == max_exponent) return false;
        r = a;
        inexact = false;
        return true;
    }
    const std::uint16_t b_se = negate_b ? static_cast<std::uint16_t>(b.se ^ 0x8000) : b.se;
    const bool same_sign = ((a.se ^ b_se) & 0x8000) == 0;
    std::int32_t e = a.se & 0x7FFF, eb = b.se & 0x7FFF;
    std::uint64_t sa = a.sig, sb = b.sig;
    std::uint16_t sign = a.se & 0x8000;
    if (e < eb || (e == eb && sa < sb)) {
        std::swap(e, eb);
        std::swap(sa, sb);
        sign = b_se & 0x8000;
    }
    const aligned small = align(sb, e - eb);
    if (same_sign) {
        std::uint64_t sig = sa + small.level, rest = small.below;
        if (sig < sa) {  // carried out: one place to the right
            rest = (rest >> 1) | (rest & 1) | (sig << 63);
            sig = (sig >> 1) | integer_bit;
            ++e;
        }
        return round_normal(sign, e, sig, rest, r, inexact);
    }
    const std::uint64_t rest = 0 - small.below;
    const std::uint64_t sig = sa - small.level - (small.below != 0 ? 1 : 0);
    if (sig == 0) return false;  // the top 64 bits cancelled
    // Normalized again; a shift of more than one place happens only when
    // the exponents are at most one apart, and then nothing was lost.
    const int shift = std::countl_zero(sig);
    if (shift == 0) return round_normal(sign, e, sig, rest, r, inexact);
    return round_normal(sign, e - shift, (sig << shift) | (rest >> (64 - shift)), rest << shift, r,
                        inexact);
}

// a + b, b's sign flipped first when negate_b: by the shortest way in
// line, any other case out of line.
[[gnu::always_inline]] inline softext_bits add_normal_fast_path(softext_bits a, softext_bits b,
                                                                bool negate_b, unsigned& flags) {
    softext_bits r;
    bool inexact;
    if (add_normal(a, b, negate_b, r, inexact)) [[likely]] {
        if (inexact) flags |= softext_inexact;
        return r;
    }
    const flagged slow = out_of_line<add_special_operands>(a, b, negate_b);
    flags |= slow.flags;
    return slow.value;
}

// a * b for any operands: NaNs, infinities and zeros settled here; finite
// nonzero ones, denormals among them, multiplied at the working width.
inline softext_bits mul_special_operands(softext_bits a, softext_bits b, unsigned& flags) {
    const bool negative = softext_negative(a) != softext_negative(b);
    if (softext_is_nan(a) || softext_is_nan(b)) return propagate_nan(a, b, flags);
    if (is_infinity(a) || is_infinity(b)) {
        if (is_zero(a) || is_zero(b)) {
            flags |= softext_invalid;
            return indefinite;
        }
        return infinity(negative);
    }
    if (is_zero(a) || is_zero(b)) return softext_zero(negative);
    if ((a.se & 0x7FFF) == 0 || (b.se & 0x7FFF) == 0) flags |= softext_denormal;
    const unpacked ua = unpack(a), ub = unpack(b);
    return round_pack(negative, ua.exp + ub.exp - bias + 1, uint128{ua.sig} * ub.sig, flags);
}

// a * b by the shortest way: true with the product in r and inexact
// telling whether bits were lost, when both operands are normal and so is
// the product; false, r left alone, for any other case, which
// mul_special_operands settles.
[[gnu::always_inline]] inline bool mul_normal(softext_bits a, softext_bits b, softext_bits& r,
                                              bool& inexact) {
    if (!both_normal(a, b)) return false;
    // The product of two significands lies in [2^126, 2^128).
    const uint128 product = uint128{a.sig} * b.sig;
    std::uint64_t sig = static_cast<std::uint64_t>(product >> 64);
    std::uint64_t rest = static_cast<std::uint64_t>(product);
    const auto top = static_cast<std::int32_t>(sig >> 63);
    if (top == 0) {
        sig = (sig << 1) | (rest >> 63);
        rest <<= 1;
    }
    const std::int32_t e = (a.se & 0x7FFF) + (b.se & 0x7FFF) - bias + top;
    return round_normal((a.se ^ b.se) & 0x8000, e, sig, rest, r, inexact);
}

// a * b: by the shortest way in line, any other case out of line.
[[gnu::always_inline]] inline softext_bits mul_normal_fast_path(softext_bits a, softext_bits b,
                                                                unsigned& flags) {
    softext_bits r;
    bool inexact;
    if (mul_normal(a, b, r, inexact)) [[likely]] {
        if (inexact) flags |= softext_inexact;
        return r;
    }
    const flagged slow = out_of_line<mul_special_operands>(a, b);
    flags |= slow.flags;
    return slow.value;
}

// a / b for any operands: NaNs, infinities and zeros settled first, then
// the long division of the normalized significands.
inline softext_bits div(softext_bits a, softext_bits b, unsigned& flags) {
    const bool negative = softext_negative(a) != softext_negative(b);
    if (softext_is_nan(a) || softext_is_nan(b)) return propagate_nan(a, b, flags);
    if (is_infinity(a)) {
        if (is_infinity(b)) {
            flags |= softext_invalid;
            return indefinite;
        }
        return infinity(negative);
    }
    if (is_infinity(b)) return softext_zero(negative);
    if (is_zero(b)) {
        if (is_zero(a)) {
            flags |= softext_invalid;
            return indefinite;
        }
        flags |= softext_divide_by_zero;
        return infinity(negative);
    }
    if (is_zero(a)) return softext_zero(negative);
    if ((a.se & 0x7FFF) == 0 || (b.se & 0x7FFF) == 0) flags |= softext_denormal;

    // Two 64-bit steps of long division give 128 quotient bits, the
    // remainder of the second standing as a sticky bit.
    const unpacked ua = normalized(a), ub = normalized(b);
    const uint128 dividend = uint128{ua.sig} << 63;
    const auto q1 = static_cast<std::uint64_t>(dividend / ub.sig);
    const uint128 r1 = dividend % ub.sig;
    const auto q2 = static_cast<std::uint64_t>((r1 << 64) / ub.sig);
    const uint128 r2 = (r1 << 64) % ub.sig;
    const uint128 quotient = (uint128{q1} << 64) | q2 | (r2 != 0 ? 1 : 0);
    return round_pack(negative, ua.exp - ub.exp + bias, quotient, flags);
}

inline bool greater(softext_bits a, softext_bits b, unsigned& flags) {
    if (softext_is_nan(a) || softext_is_nan(b)) {
        flags |= softext_invalid;
        return false;
    }
    if (is_zero(a) && is_zero(b)) return false;
    const bool na = softext_negative(a), nb = softext_negative(b);
    if (na != nb) return nb;
    // Same sign: the magnitudes order as (exponent field, significand).
    const uint128 ma = (uint128{a.se & 0x7FFFu} << 64) | a.sig,
                  mb = (uint128{b.se & 0x7FFFu} << 64) | b.sig;
    return na ? ma < mb : ma > mb;
}

}  // namespace softext_detail

[[gnu::always_inline]] inline softext_bits softext_add(softext_bits a, softext_bits b,
                                                       unsigned& flags) {
    return softext_detail::add_normal_fast_path(a, b, false, flags);
}
[[gnu::always_inline]] inline softext_bits softext_sub(softext_bits a, softext_bits b,
                                                       unsigned& flags) {
    return softext_detail::add_normal_fast_path(a, b, true, flags);
}
[[gnu::always_inline]] inline softext_bits softext_mul(softext_bits a, softext_bits b,
                                                       unsigned& flags) {
    return softext_detail::mul_normal_fast_path(a, b, flags);
}
inline softext_bits softext_div(softext_bits a, softext_bits b, unsigned& flags) {
    return softext_detail::div(a, b, flags);
}
inline bool softext_greater(softext_bits a, softext_bits b, unsigned& flags) {
    return softext_detail::greater(a, b, flags);
}
