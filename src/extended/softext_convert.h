// Conversions between the extended format and the 16-bit integers, the
// IEEE single and double formats.
//
// softext_from_int16(i), softext_from_float(f), softext_from_double(d): exact
// widenings.  A signalling NaN raises invalid and comes out quiet with its
// payload; a single or double denormal raises denormal.  Nothing else is
// raised.
//
// softext_to_float(x), softext_to_double(x): narrowings, rounded to nearest even
// once, straight from extended.  Inexact when bits are lost; underflow
// when they are lost from a result below the narrower normal range even
// when rounded to the narrower precision with an unbounded exponent (the
// unit judges tininess after rounding);
// overflow and inexact when the rounded value is beyond the narrower
// largest finite one, and the result is then the infinity of the sign.  A
// NaN comes out quiet with the top bits of its payload, a signalling one
// raising invalid.
#pragma once

#include "extended/softext_round.h"

#include <bit>
#include <cstdint>

inline softext_bits softext_from_int16(std::int16_t i);
inline softext_bits softext_from_float(float f, unsigned& flags);
inline softext_bits softext_from_double(double d, unsigned& flags);
inline float softext_to_float(softext_bits x, unsigned& flags);
inline double softext_to_double(softext_bits x, unsigned& flags);

namespace softext_detail {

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

// A normal value of the format, given by its bits, made exact in extended
// by the shortest way, the leading bit made explicit: true with it in r;
// false, r left alone, for a value of any other kind.
template <binary_format format, class Bits>
[[gnu::always_inline]] constexpr bool from_binary_normal(Bits bits, softext_bits& r) {
    constexpr int frac_bits = format.fraction_bits();
    const auto e =
        static_cast<std::int32_t>((bits >> frac_bits) & static_cast<Bits>(format.all_ones()));
    if (static_cast<std::uint32_t>(e - 1) >= static_cast<std::uint32_t>(format.all_ones() - 1))
        return false;  // e is 0 or all ones
    const std::uint64_t frac = bits & ((Bits{1} << frac_bits) - 1);
    const auto sign =
        static_cast<std::uint16_t>((bits >> (frac_bits + format.exponent_bits)) << 15);
    r = {(frac | (std::uint64_t{1} << frac_bits)) << (63 - frac_bits),
         static_cast<std::uint16_t>(sign | (e - format.bias() + bias))};
    return true;
}

// A value of the format, given by its bits, made exact in extended.
template <binary_format format, class Bits>
[[gnu::always_inline]] inline softext_bits from_binary(Bits bits, unsigned& flags) {
    constexpr int frac_bits = format.fraction_bits();
    softext_bits normal;
    if (from_binary_normal<format>(bits, normal)) [[likely]]
        return normal;
    const bool negative = (bits >> (frac_bits + format.exponent_bits)) != 0;
    const auto e =
        static_cast<std::int32_t>((bits >> frac_bits) & static_cast<Bits>(format.all_ones()));
    const std::uint64_t frac = bits & ((Bits{1} << frac_bits) - 1);
    if (e == format.all_ones()) {
        if (frac == 0) return infinity(negative);
        const softext_bits nan = {integer_bit | (frac << (63 - frac_bits)),
                                  sign_exponent(negative, max_exponent)};
        if (is_signalling(nan)) flags |= softext_invalid;
        return quieted(nan);
    }
    if (frac == 0) return softext_zero(negative);
    flags |= softext_denormal;  // a denormal: scaled as by the exponent field 1
    unsigned exact = 0;
    return round_pack(negative, 1 - format.bias() + bias, uint128{frac} << (127 - frac_bits),
                      exact);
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
inline std::uint64_t narrow(softext_bits x, binary_format format, unsigned& flags) {
    const unpacked u = normalized(x);
    const std::int32_t te = u.exp - bias + format.bias();  // the narrower biased exponent
    const std::uint64_t inf_bits = static_cast<std::uint64_t>(format.all_ones())
                                   << format.fraction_bits();
    if (te >= format.all_ones()) {
        flags |= softext_overflow | softext_inexact;
        return inf_bits;
    }
    const int drop = 64 - format.precision + (te < 1 ? 1 - te : 0);
    bool inexact = false;
    const std::uint64_t mant = round_shift(u.sig, drop > 127 ? 127 : drop, inexact);
    // Adding the significand with its leading bit to (te - 1) in the
    // exponent field carries into the exponent as rounding requires.
    const std::uint64_t field = te < 1 ? 0 : static_cast<std::uint64_t>(te - 1);
    std::uint64_t bits = (field << format.fraction_bits()) + mant;
    if (inexact) flags |= softext_inexact;
    // Tiny as the unit judges it, after rounding: below the least normal
    // even when rounded to the full precision with an unbounded exponent.
    bool unbounded_inexact = false;
    const bool tiny =
        te < 0 ||
        (te == 0 &&
         round_shift(u.sig, 64 - format.precision, unbounded_inexact) >> format.precision == 0);
    if (tiny && inexact) flags |= softext_underflow;
    if (bits >= inf_bits) {
        flags |= softext_overflow | softext_inexact;
        bits = inf_bits;
    }
    return bits;
}

// A normal value that stays normal in the format, the common case, rounded
// to it by fixed shifts: the significand's top precision bits rounded by
// the ones below them.  True with the bits in bits and inexact telling
// whether any were lost; false, bits left alone, for any other value, or
// when the rounding carries it past the largest finite one.
template <binary_format format, class Bits>
[[gnu::always_inline]] inline bool to_binary_normal(softext_bits x, Bits& bits, bool& inexact) {
    constexpr int frac_bits = format.fraction_bits();
    constexpr int drop = 64 - format.precision;
    constexpr std::uint64_t inf_bits = static_cast<std::uint64_t>(format.all_ones()) << frac_bits;
    const std::int32_t te = (x.se & 0x7FFF) - bias + format.bias();
    if ((x.sig & integer_bit) == 0 || te < 1 || te >= format.all_ones()) return false;
    const std::uint64_t kept = x.sig >> drop, rest = x.sig << (64 - drop);
    const bool up = rest > integer_bit || (rest == integer_bit && (kept & 1) != 0);
    // The leading bit added to (te - 1) in the exponent field makes it te,
    // and a carry of the rounding goes on into the exponent.
    const std::uint64_t magnitude =
        (static_cast<std::uint64_t>(te - 1) << frac_bits) + kept + (up ? 1 : 0);
    if (magnitude >= inf_bits) [[unlikely]]
        return false;
    const Bits sign = softext_negative(x) ? Bits{1} << (frac_bits + format.exponent_bits) : 0;
    bits = sign | static_cast<Bits>(magnitude);
    inexact = rest != 0;
    return true;
}

// x rounded once to the format, as its bits.
template <binary_format format, class Bits>
inline Bits to_binary(softext_bits x, unsigned& flags) {
    constexpr int frac_bits = format.fraction_bits();
    constexpr Bits exponent_field = static_cast<Bits>(format.all_ones()) << frac_bits;
    const Bits sign = softext_negative(x) ? Bits{1} << (frac_bits + format.exponent_bits) : 0;
    Bits normal;
    bool inexact;
    if (to_binary_normal<format>(x, normal, inexact)) [[likely]] {
        if (inexact) flags |= softext_inexact;
        return normal;
    }
    // A normal value that stays normal in the format but rounds past its
    // largest finite one: an overflow.
    const std::int32_t te = (x.se & 0x7FFF) - bias + format.bias();
    if ((x.sig & integer_bit) != 0 && te >= 1 && te < format.all_ones()) {
        flags |= softext_overflow | softext_inexact;
        return sign | exponent_field;
    }
    if (softext_is_nan(x)) {  // quiet, with the payload's top bits
        if (is_signalling(x)) flags |= softext_invalid;
        const Bits quiet = Bits{1} << (frac_bits - 1);
        return sign | exponent_field | quiet |
               static_cast<Bits>((x.sig << 2) >> (64 - (frac_bits - 1)));
    }
    if (is_infinity(x)) return sign | exponent_field;
    if (is_zero(x)) return sign;
    return sign | static_cast<Bits>(narrow(x, format, flags));
}

}  // namespace softext_detail

[[gnu::always_inline]] inline softext_bits softext_from_int16(std::int16_t i) {
    if (i == 0) return softext_zero(false);
    // Exact: the magnitude's leading bit shifted up to the integer bit.
    const auto magnitude = static_cast<std::uint64_t>(i < 0 ? -int{i} : int{i});
    const int shift = std::countl_zero(magnitude);
    return {magnitude << shift, softext_detail::sign_exponent(i < 0, softext_bias + 63 - shift)};
}
[[gnu::always_inline]] inline softext_bits softext_from_float(float f, unsigned& flags) {
    return softext_detail::from_binary<softext_detail::single_format>(
        std::bit_cast<std::uint32_t>(f), flags);
}
[[gnu::always_inline]] inline softext_bits softext_from_double(double d, unsigned& flags) {
    return softext_detail::from_binary<softext_detail::double_format>(
        std::bit_cast<std::uint64_t>(d), flags);
}
inline float softext_to_float(softext_bits x, unsigned& flags) {
    return std::bit_cast<float>(
        softext_detail::to_binary<softext_detail::single_format, std::uint32_t>(x, flags));
}
inline double softext_to_double(softext_bits x, unsigned& flags) {
    return std::bit_cast<double>(
        softext_detail::to_binary<softext_detail::double_format, std::uint64_t>(x, flags));
}
