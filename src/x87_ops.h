// The definitions of the operations declared in x87.h, inline so that the
// common cases cost no call.  Included by x87.h.
#pragma once

#include <bit>
#include <utility>

namespace x87_detail {

constexpr std::int32_t bias = x87_bias;
constexpr std::int32_t max_exponent = 0x7FFF;  // infinities and NaNs
constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t quiet_bit = std::uint64_t{1} << 62;

// An operand taken apart, value = sig * 2^(exp - bias - 63).  A denormal
// gets the exponent 1 that its significand is scaled by.
struct unpacked {
    bool negative;
    std::int32_t exp;
    std::uint64_t sig;
};

inline unpacked unpack(x87 x) {
    const std::int32_t e = x.se & 0x7FFF;
    return {x87_negative(x), e == 0 ? 1 : e, x.sig};
}

// A finite nonzero operand with its significand's leading bit at bit 63;
// a denormal's exponent then lies below 1.
inline unpacked normalized(x87 x) {
    unpacked u = unpack(x);
    const int shift = std::countl_zero(u.sig);
    u.sig <<= shift;
    u.exp -= shift;
    return u;
}

inline bool is_infinity(x87 x) { return (x.se & 0x7FFF) == max_exponent && (x.sig << 1) == 0; }
// A zero significand below the all-ones exponent is a zero, whatever the
// exponent field says.
inline bool is_zero(x87 x) { return x.sig == 0 && (x.se & 0x7FFF) != max_exponent; }
inline bool is_signalling(x87 x) { return x87_is_nan(x) && (x.sig & quiet_bit) == 0; }

[[gnu::always_inline]] inline std::uint16_t sign_exponent(bool negative, std::int32_t e) {
    return static_cast<std::uint16_t>((negative ? 0x8000 : 0) | e);
}

inline x87 infinity(bool negative) { return {integer_bit, sign_exponent(negative, max_exponent)}; }

// The unit's default NaN, the answer of a masked invalid operation.
constexpr x87 indefinite = {integer_bit | quiet_bit, 0xFFFF};

inline x87 quieted(x87 x) { return {x.sig | quiet_bit, x.se}; }

// The NaN result of an operation with a NaN operand, as the unit picks it:
// a signalling NaN raises invalid; a quiet NaN wins over a signalling one,
// and of two of the same kind the one with the larger significand.
inline x87 propagate_nan(x87 a, x87 b, unsigned& flags) {
    const bool a_signalling = is_signalling(a), b_signalling = is_signalling(b);
    if (a_signalling || b_signalling) flags |= x87_invalid;
    if (!x87_is_nan(a)) return quieted(b);
    if (!x87_is_nan(b)) return quieted(a);
    if (a_signalling != b_signalling) return quieted(a_signalling ? b : a);
    return quieted(a.sig >= b.sig ? a : b);
}

// Both operands normal: exponent fields 1 to 0x7FFE, integer bits set.
[[gnu::always_inline]] inline bool both_normal(x87 a, x87 b) {
    const unsigned ea = (a.se & 0x7FFFu) - 1u, eb = (b.se & 0x7FFFu) - 1u;
    return (ea > eb ? ea : eb) < 0x7FFEu && (a.sig & b.sig & integer_bit) != 0;
}

// r >> count, with every bit shifted out ORed into the lowest bit.
inline uint128 shift_right_jam(uint128 r, std::int32_t count) {
    if (count <= 0) return r;
    if (count >= 128) return r != 0 ? 1 : 0;
    const uint128 lost = r & ((uint128{1} << count) - 1);
    return (r >> count) | (lost != 0 ? 1 : 0);
}

inline int leading_zeros(uint128 r) {
    const auto high = static_cast<std::uint64_t>(r >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(r));
}

// sig + rest / 2^64 rounded to nearest even in place, inexact raised when
// rest is not 0; true when the rounding carried out of the 64 bits.
[[gnu::always_inline]] inline bool round_nearest(std::uint64_t& sig, std::uint64_t rest, unsigned& flags) {
    if (rest != 0) flags |= x87_inexact;
    if (rest > integer_bit || (rest == integer_bit && (sig & 1) != 0)) return ++sig == 0;
    return false;
}

// The nearest extended to r * 2^(exponent - bias - 127), r > 0: see
// x87_round.
inline x87 round_pack(bool negative, std::int32_t exponent, uint128 r, unsigned& flags) {
    const int shift = leading_zeros(r);
    r <<= shift;
    exponent -= shift;
    if (exponent <= 0) {  // below the normal range: denormalized first
        r = shift_right_jam(r, 1 - exponent);
        exponent = 0;
    }
    auto sig = static_cast<std::uint64_t>(r >> 64);
    const auto rest = static_cast<std::uint64_t>(r);
    if (exponent == 0 && rest != 0) flags |= x87_underflow;
    if (round_nearest(sig, rest, flags)) {
        sig = integer_bit;
        ++exponent;
    }
    if (exponent == 0 && (sig & integer_bit) != 0) exponent = 1;  // rounded up to the least normal
    if (exponent >= max_exponent) {
        flags |= x87_overflow | x87_inexact;
        return infinity(negative);
    }
    return {sig, sign_exponent(negative, exponent)};
}

// round_pack for a value whose 64-bit significand sig has its leading bit
// set, with rest the bits below it (the lowest one sticky) and e its
// biased exponent: when neither the denormals nor an overflow can come
// into it, by the shortest way.
[[gnu::always_inline]] inline x87 round_pair(bool negative, std::int32_t e, std::uint64_t sig, std::uint64_t rest,
                                             unsigned& flags) {
    if (e < 1 || e >= max_exponent - 1) [[unlikely]]
        return round_pack(negative, e, (uint128{sig} << 64) | rest, flags);
    if (round_nearest(sig, rest, flags)) {
        sig = integer_bit;
        ++e;
    }
    return {sig, sign_exponent(negative, e)};
}

// A significand shifted right by d places, as the 64 bits that stay
// level and the 64 below them, the lowest of which is sticky for
// whatever falls off beyond.
struct aligned {
    std::uint64_t level, below;
};

[[gnu::always_inline]] inline aligned align(std::uint64_t sig, std::int32_t d) {
    if (d == 0) return {sig, 0};
    if (d < 64) return {sig >> d, sig << (64 - d)};
    if (d == 64) return {0, sig};
    if (d < 128) return {0, (sig >> (d - 64)) | ((sig << (128 - d)) != 0 ? 1u : 0u)};
    return {0, sig != 0 ? 1u : 0u};
}

// a + b for finite nonzero operands with normalized significands, b's sign
// already the one the operation gives it: the larger magnitude first, the
// smaller aligned to it with its lost bits kept as a sticky bit.
[[gnu::always_inline]] inline x87 add_finite(unpacked a, unpacked b, unsigned& flags) {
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
        if (rest == 0) return x87_zero(false);  // x - x is +0 when rounding to nearest
        return round_pack(negative, e, uint128{rest}, flags);  // rest * 2^(e - bias - 127)
    }
    // Normalized again; a shift of more than one place happens only when
    // the exponents are at most one apart, and then nothing was lost.
    const int shift = std::countl_zero(sig);
    if (shift == 0) return round_pair(negative, e, sig, rest, flags);
    return round_pair(negative, e - shift, (sig << shift) | (rest >> (64 - shift)), rest << shift, flags);
}

// Every case of a + b, b's sign flipped first when negate_b.
inline x87 add_cases(x87 a, x87 b, bool negate_b, unsigned& flags) {
    const bool b_negative = x87_negative(b) != negate_b;
    if (x87_is_nan(a) || x87_is_nan(b)) return propagate_nan(a, b, flags);
    if (is_infinity(a)) {
        if (is_infinity(b) && x87_negative(a) != b_negative) {
            flags |= x87_invalid;
            return indefinite;
        }
        return a;
    }
    if (is_infinity(b)) return infinity(b_negative);
    if (is_zero(a) && is_zero(b)) return x87_zero(x87_negative(a) && b_negative);
    if (is_zero(b)) return a;
    if (is_zero(a)) return {b.sig, sign_exponent(b_negative, b.se & 0x7FFF)};
    if ((a.se & 0x7FFF) == 0 || (b.se & 0x7FFF) == 0) flags |= x87_denormal;
    unpacked ub = normalized(b);
    ub.negative = b_negative;
    return add_finite(normalized(a), ub, flags);
}

// A result with the exceptions it raised.  The rare cases run out of line
// and hand their exceptions back whole, so that no flags word of the
// caller's escapes: to the compiler the common path stays a pure
// computation, which it may share between equal expressions.
struct flagged {
    x87 value;
    unsigned flags;
};

[[gnu::noinline, gnu::const]] inline flagged add_general(x87 a, x87 b, bool negate_b) {
    unsigned flags = 0;
    const x87 value = add_cases(a, b, negate_b, flags);
    return {value, flags};
}

[[gnu::always_inline]] inline x87 add_signed(x87 a, x87 b, bool negate_b, unsigned& flags) {
    if (!both_normal(a, b)) [[unlikely]] {
        const flagged r = add_general(a, b, negate_b);
        flags |= r.flags;
        return r.value;
    }
    // Normal: the exponent fields are the exponents.
    const unpacked ua = {x87_negative(a), a.se & 0x7FFF, a.sig};
    const unpacked ub = {x87_negative(b) != negate_b, b.se & 0x7FFF, b.sig};
    return add_finite(ua, ub, flags);
}

// Every case of a * b.
inline x87 mul_cases(x87 a, x87 b, unsigned& flags) {
    const bool negative = x87_negative(a) != x87_negative(b);
    if (x87_is_nan(a) || x87_is_nan(b)) return propagate_nan(a, b, flags);
    if (is_infinity(a) || is_infinity(b)) {
        if (is_zero(a) || is_zero(b)) {
            flags |= x87_invalid;
            return indefinite;
        }
        return infinity(negative);
    }
    if (is_zero(a) || is_zero(b)) return x87_zero(negative);
    if ((a.se & 0x7FFF) == 0 || (b.se & 0x7FFF) == 0) flags |= x87_denormal;
    const unpacked ua = unpack(a), ub = unpack(b);
    return round_pack(negative, ua.exp + ub.exp - bias + 1, uint128{ua.sig} * ub.sig, flags);
}

[[gnu::noinline, gnu::const]] inline flagged mul_general(x87 a, x87 b) {
    unsigned flags = 0;
    const x87 value = mul_cases(a, b, flags);
    return {value, flags};
}

[[gnu::always_inline]] inline x87 mul(x87 a, x87 b, unsigned& flags) {
    if (!both_normal(a, b)) [[unlikely]] {
        const flagged r = mul_general(a, b);
        flags |= r.flags;
        return r.value;
    }
    const bool negative = x87_negative(a) != x87_negative(b);
    // The product of two significands lies in [2^126, 2^128).
    uint128 product = uint128{a.sig} * b.sig;
    std::int32_t e = (a.se & 0x7FFF) + (b.se & 0x7FFF) - bias;
    if ((product >> 127) != 0) ++e;
    else product <<= 1;
    return round_pair(negative, e, static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product),
                      flags);
}

inline x87 div(x87 a, x87 b, unsigned& flags) {
    const bool negative = x87_negative(a) != x87_negative(b);
    if (x87_is_nan(a) || x87_is_nan(b)) return propagate_nan(a, b, flags);
    if (is_infinity(a)) {
        if (is_infinity(b)) {
            flags |= x87_invalid;
            return indefinite;
        }
        return infinity(negative);
    }
    if (is_infinity(b)) return x87_zero(negative);
    if (is_zero(b)) {
        if (is_zero(a)) {
            flags |= x87_invalid;
            return indefinite;
        }
        flags |= x87_divide_by_zero;
        return infinity(negative);
    }
    if (is_zero(a)) return x87_zero(negative);
    if ((a.se & 0x7FFF) == 0 || (b.se & 0x7FFF) == 0) flags |= x87_denormal;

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

inline bool greater(x87 a, x87 b, unsigned& flags) {
    if (x87_is_nan(a) || x87_is_nan(b)) {
        flags |= x87_invalid;
        return false;
    }
    if (is_zero(a) && is_zero(b)) return false;
    const bool na = x87_negative(a), nb = x87_negative(b);
    if (na != nb) return nb;
    // Same sign: the magnitudes order as (exponent field, significand).
    const uint128 ma = (uint128{a.se & 0x7FFFu} << 64) | a.sig, mb = (uint128{b.se & 0x7FFFu} << 64) | b.sig;
    return na ? ma < mb : ma > mb;
}

// An IEEE binary format by its widths: single and double.
struct binary_format {
    int precision;  // significand bits, the leading one included
    int exponent_bits;

    constexpr int fraction_bits() const { return precision - 1; }
    constexpr std::int32_t all_ones() const { return (std::int32_t{1} << exponent_bits) - 1; }
    constexpr std::int32_t bias() const { return (std::int32_t{1} << (exponent_bits - 1)) - 1; }
};

constexpr binary_format single_format{24, 8};
constexpr binary_format double_format{53, 11};

// A value of the format, given by its bits, made exact in extended.
template <binary_format format, class Bits>
[[gnu::always_inline]] inline x87 from_binary(Bits bits, unsigned& flags) {
    constexpr int frac_bits = format.fraction_bits();
    const bool negative = (bits >> (frac_bits + format.exponent_bits)) != 0;
    const auto e = static_cast<std::int32_t>((bits >> frac_bits) & static_cast<Bits>(format.all_ones()));
    const std::uint64_t frac = bits & ((Bits{1} << frac_bits) - 1);
    if (e != 0 && e != format.all_ones()) [[likely]]  // normal: the leading bit made explicit
        return {(frac | (std::uint64_t{1} << frac_bits)) << (63 - frac_bits),
                sign_exponent(negative, e - format.bias() + bias)};
    if (e == format.all_ones()) {
        if (frac == 0) return infinity(negative);
        const x87 nan = {integer_bit | (frac << (63 - frac_bits)), sign_exponent(negative, max_exponent)};
        if (is_signalling(nan)) flags |= x87_invalid;
        return quieted(nan);
    }
    if (frac == 0) return x87_zero(negative);
    flags |= x87_denormal;  // a denormal: scaled as by the exponent field 1
    unsigned exact = 0;
    return round_pack(negative, 1 - format.bias() + bias, uint128{frac} << (127 - frac_bits), exact);
}

// sig / 2^count rounded to nearest even; inexact set when bits are lost.
inline std::uint64_t round_shift(std::uint64_t sig, int count, bool& inexact) {
    if (count == 0) return sig;
    if (count > 64) {
        inexact = inexact || sig != 0;
        return 0;
    }
    const std::uint64_t kept = count == 64 ? 0 : sig >> count;
    const std::uint64_t rest = count == 64 ? sig : sig & ((std::uint64_t{1} << count) - 1);
    const std::uint64_t half = std::uint64_t{1} << (count - 1);
    if (rest != 0) inexact = true;
    if (rest > half || (rest == half && (kept & 1) != 0)) return kept + 1;
    return kept;
}

// A finite nonzero extended value narrowed to the format: its bits without
// the sign, the format's infinity on overflow.
inline std::uint64_t narrow(x87 x, binary_format format, unsigned& flags) {
    const unpacked u = normalized(x);
    const std::int32_t te = u.exp - bias + format.bias();  // the narrower biased exponent
    const std::uint64_t inf_bits = static_cast<std::uint64_t>(format.all_ones()) << format.fraction_bits();
    if (te >= format.all_ones()) {
        flags |= x87_overflow | x87_inexact;
        return inf_bits;
    }
    const int drop = 64 - format.precision + (te < 1 ? 1 - te : 0);
    bool inexact = false;
    const std::uint64_t mant = round_shift(u.sig, drop > 127 ? 127 : drop, inexact);
    // Adding the significand with its leading bit to (te - 1) in the
    // exponent field carries into the exponent as rounding requires.
    const std::uint64_t field = te < 1 ? 0 : static_cast<std::uint64_t>(te - 1);
    std::uint64_t bits = (field << format.fraction_bits()) + mant;
    if (inexact) flags |= x87_inexact;
    if (te < 1 && inexact) flags |= x87_underflow;
    if (bits >= inf_bits) {
        flags |= x87_overflow | x87_inexact;
        bits = inf_bits;
    }
    return bits;
}

// x rounded once to the format, as its bits.
template <binary_format format, class Bits>
inline Bits to_binary(x87 x, unsigned& flags) {
    constexpr int frac_bits = format.fraction_bits();
    constexpr Bits exponent_field = static_cast<Bits>(format.all_ones()) << frac_bits;
    const Bits sign = x87_negative(x) ? Bits{1} << (frac_bits + format.exponent_bits) : 0;
    if (x87_is_nan(x)) {  // quiet, with the payload's top bits
        if (is_signalling(x)) flags |= x87_invalid;
        const Bits quiet = Bits{1} << (frac_bits - 1);
        return sign | exponent_field | quiet | static_cast<Bits>((x.sig << 2) >> (64 - (frac_bits - 1)));
    }
    if (is_infinity(x)) return sign | exponent_field;
    if (is_zero(x)) return sign;
    return sign | static_cast<Bits>(narrow(x, format, flags));
}

}  // namespace x87_detail

// The operations of x87.h.
inline x87 x87_round(bool negative, std::int32_t exponent, uint128 r, unsigned& flags) {
    return x87_detail::round_pack(negative, exponent, r, flags);
}
[[gnu::always_inline]] inline x87 x87_add(x87 a, x87 b, unsigned& flags) {
    return x87_detail::add_signed(a, b, false, flags);
}
[[gnu::always_inline]] inline x87 x87_sub(x87 a, x87 b, unsigned& flags) {
    return x87_detail::add_signed(a, b, true, flags);
}
[[gnu::always_inline]] inline x87 x87_mul(x87 a, x87 b, unsigned& flags) { return x87_detail::mul(a, b, flags); }
inline x87 x87_div(x87 a, x87 b, unsigned& flags) { return x87_detail::div(a, b, flags); }
inline bool x87_greater(x87 a, x87 b, unsigned& flags) { return x87_detail::greater(a, b, flags); }

[[gnu::always_inline]] inline x87 x87_from_int16(std::int16_t i) {
    if (i == 0) return x87_zero(false);
    const int magnitude = i < 0 ? -int{i} : int{i};
    unsigned exact = 0;
    return x87_detail::round_pack(i < 0, x87_bias + 15, uint128{static_cast<unsigned>(magnitude)} << 112, exact);
}
[[gnu::always_inline]] inline x87 x87_from_float(float f, unsigned& flags) {
    return x87_detail::from_binary<x87_detail::single_format>(std::bit_cast<std::uint32_t>(f), flags);
}
[[gnu::always_inline]] inline x87 x87_from_double(double d, unsigned& flags) {
    return x87_detail::from_binary<x87_detail::double_format>(std::bit_cast<std::uint64_t>(d), flags);
}
inline float x87_to_float(x87 x, unsigned& flags) {
    return std::bit_cast<float>(x87_detail::to_binary<x87_detail::single_format, std::uint32_t>(x, flags));
}
inline double x87_to_double(x87 x, unsigned& flags) {
    return std::bit_cast<double>(x87_detail::to_binary<x87_detail::double_format, std::uint64_t>(x, flags));
}
