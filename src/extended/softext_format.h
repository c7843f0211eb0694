// The x87 80-bit extended format: its fields, the kinds of value it holds,
// its constants, and operands taken apart and put back together.
//
// A value is a 64-bit significand with an explicit integer bit, and a sign
// and 15-bit biased exponent.  A normal value with exponent field e is
// sig * 2^(e - softext_bias - 63); the field 0 holds the zeros and the
// denormals, scaled as by the field 1; the field 0x7FFF the infinities
// (significand 2^63) and the NaNs, quiet when bit 62 is set.
//
// The exceptions are bits of a flags word, softext_invalid ... softext_inexact in
// the order of the x87 status word.  Every operation of the software type
// takes such a word and ORs into it what it raises; it never ends the run
// itself.  Nothing in this header raises any.
#pragma once

#include <bit>
#include <cstdint>

// The exponent bias of the format.
constexpr std::int32_t softext_bias = 16383;

struct softext_bits {
    std::uint64_t sig;  // significand with its explicit integer bit
    std::uint16_t se;   // sign (bit 15) and biased exponent
};

enum : unsigned {
    softext_invalid = 1u << 0,
    softext_denormal = 1u << 1,
    softext_divide_by_zero = 1u << 2,
    softext_overflow = 1u << 3,
    softext_underflow = 1u << 4,
    softext_inexact = 1u << 5,
};

constexpr softext_bits softext_zero(bool negative) {
    return {0, static_cast<std::uint16_t>(negative ? 0x8000 : 0)};
}
constexpr softext_bits softext_largest(bool negative) {
    return {~std::uint64_t{0}, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | 0x7FFE)};
}
inline bool softext_is_nan(softext_bits x) {
    return (x.se & 0x7FFF) == 0x7FFF && (x.sig << 1) != 0;
}
inline bool softext_negative(softext_bits x) { return (x.se & 0x8000) != 0; }

namespace softext_detail {

constexpr std::int32_t bias = softext_bias;
constexpr std::int32_t max_exponent = 0x7FFF;  // infinities and NaNs
constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t quiet_bit = std::uint64_t{1} << 62;

inline bool is_infinity(softext_bits x) {
    return (x.se & 0x7FFF) == max_exponent && (x.sig << 1) == 0;
}
// A zero significand below the all-ones exponent is a zero, whatever the
// exponent field says.
inline bool is_zero(softext_bits x) { return x.sig == 0 && (x.se & 0x7FFF) != max_exponent; }
inline bool is_signalling(softext_bits x) { return softext_is_nan(x) && (x.sig & quiet_bit) == 0; }

// Both operands normal: exponent fields 1 to 0x7FFE, integer bits set.
[[gnu::always_inline]] inline bool both_normal(softext_bits a, softext_bits b) {
    const unsigned ea = (a.se & 0x7FFFu) - 1u, eb = (b.se & 0x7FFFu) - 1u;
    return (ea > eb ? ea : eb) < 0x7FFEu && (a.sig & b.sig & integer_bit) != 0;
}

[[gnu::always_inline]] inline std::uint16_t sign_exponent(bool negative, std::int32_t e) {
    return static_cast<std::uint16_t>((negative ? 0x8000 : 0) | e);
}

inline softext_bits infinity(bool negative) {
    return {integer_bit, sign_exponent(negative, max_exponent)};
}

// The unit's default NaN, the answer of a masked invalid operation.
constexpr softext_bits indefinite = {integer_bit | quiet_bit, 0xFFFF};

inline softext_bits quieted(softext_bits x) { return {x.sig | quiet_bit, x.se}; }

// An operand taken apart, value = sig * 2^(exp - bias - 63).  A denormal
// gets the exponent 1 that its significand is scaled by.
struct unpacked {
    bool negative;
    std::int32_t exp;
    std::uint64_t sig;
};

inline unpacked unpack(softext_bits x) {
    const std::int32_t e = x.se & 0x7FFF;
    return {softext_negative(x), e == 0 ? 1 : e, x.sig};
}

// A finite nonzero operand with its significand's leading bit at bit 63;
// a denormal's exponent then lies below 1.
inline unpacked normalized(softext_bits x) {
    unpacked u = unpack(x);
    const int shift = std::countl_zero(u.sig);
    u.sig <<= shift;
    u.exp -= shift;
    return u;
}

}  // namespace softext_detail
