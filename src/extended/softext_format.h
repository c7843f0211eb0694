// The x87 80-bit extended format: its fields, the kinds of value it holds,
// its constants, and operands taken apart and put back together.
//
// A value is a 64-bit significand with an explicit integer bit, and a sign
// and 15-bit biased exponent.  A normal value with exponent field e is
// sig * 2^(e - x87_bias - 63); the field 0 holds the zeros and the
// denormals, scaled as by the field 1; the field 0x7FFF the infinities
// (significand 2^63) and the NaNs, quiet when bit 62 is set.
//
// The exceptions are bits of a flags word, x87_invalid ... x87_inexact in
// the order of the x87 status word.  Every operation of the software type
// takes such a word and ORs into it what it raises; it never ends the run
// itself.  Nothing in this header raises any.
#pragma once

#include <bit>
#include <cstdint>

// The exponent bias of the format.
constexpr std::int32_t x87_bias = 16383;

struct x87 {
    std::uint64_t sig;  // significand with its explicit integer bit
    std::uint16_t se;   // sign (bit 15) and biased exponent
};

enum : unsigned {
    x87_invalid = 1u << 0,
    x87_denormal = 1u << 1,
    x87_divide_by_zero = 1u << 2,
    x87_overflow = 1u << 3,
    x87_underflow = 1u << 4,
    x87_inexact = 1u << 5,
};

constexpr x87 x87_zero(bool negative) {
    return {0, static_cast<std::uint16_t>(negative ? 0x8000 : 0)};
}
constexpr x87 x87_largest(bool negative) {
    return {~std::uint64_t{0}, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | 0x7FFE)};
}
inline bool x87_is_nan(x87 x) { return (x.se & 0x7FFF) == 0x7FFF && (x.sig << 1) != 0; }
inline bool x87_negative(x87 x) { return (x.se & 0x8000) != 0; }

namespace x87_detail {

constexpr std::int32_t bias = x87_bias;
constexpr std::int32_t max_exponent = 0x7FFF;  // infinities and NaNs
constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t quiet_bit = std::uint64_t{1} << 62;

inline bool is_infinity(x87 x) { return (x.se & 0x7FFF) == max_exponent && (x.sig << 1) == 0; }
// A zero significand below the all-ones exponent is a zero, whatever the
// exponent field says.
inline bool is_zero(x87 x) { return x.sig == 0 && (x.se & 0x7FFF) != max_exponent; }
inline bool is_signalling(x87 x) { return x87_is_nan(x) && (x.sig & quiet_bit) == 0; }

// Both operands normal: exponent fields 1 to 0x7FFE, integer bits set.
[[gnu::always_inline]] inline bool both_normal(x87 a, x87 b) {
    const unsigned ea = (a.se & 0x7FFFu) - 1u, eb = (b.se & 0x7FFFu) - 1u;
    return (ea > eb ? ea : eb) < 0x7FFEu && (a.sig & b.sig & integer_bit) != 0;
}

[[gnu::always_inline]] inline std::uint16_t sign_exponent(bool negative, std::int32_t e) {
    return static_cast<std::uint16_t>((negative ? 0x8000 : 0) | e);
}

inline x87 infinity(bool negative) { return {integer_bit, sign_exponent(negative, max_exponent)}; }

// The unit's default NaN, the answer of a masked invalid operation.
constexpr x87 indefinite = {integer_bit | quiet_bit, 0xFFFF};

inline x87 quieted(x87 x) { return {x.sig | quiet_bit, x.se}; }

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

}  // namespace x87_detail
