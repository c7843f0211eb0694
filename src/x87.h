// x87 extended arithmetic in software: the 80-bit format with a 64-bit
// significand, rounded to nearest even at 64 bits as the unit does under
// the program's control word, with the extended exponent range and its
// denormals.
//
// Each operation takes a flags word and ORs into it the exceptions it
// raises, as bits x87_invalid ... x87_inexact (the x87 status-word order);
// it never ends the run itself.  Masked results are the unit's: an overflow
// gives an infinity, an invalid operation the default quiet NaN.
#pragma once

#include <cstdint>

// 128-bit integers, a GCC and Clang extension on 64-bit targets: the
// working width of the rounding.
__extension__ typedef unsigned __int128 uint128;

// The exponent bias of the format: a normal value with exponent field e is
// sig * 2^(e - x87_bias - 63).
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

inline x87 x87_add(x87 a, x87 b, unsigned& flags);
inline x87 x87_sub(x87 a, x87 b, unsigned& flags);
inline x87 x87_mul(x87 a, x87 b, unsigned& flags);
inline x87 x87_div(x87 a, x87 b, unsigned& flags);

// a > b, as an ordered comparison: a NaN operand raises invalid and gives
// false.  Zeros of either sign are equal.
inline bool x87_greater(x87 a, x87 b, unsigned& flags);

// Exact widenings.  A signalling NaN raises invalid and comes out quiet.
inline x87 x87_from_int16(std::int16_t i);
inline x87 x87_from_float(float f, unsigned& flags);
inline x87 x87_from_double(double d, unsigned& flags);

// Narrowings, rounded to nearest even once, straight from extended; with
// overflow (raised) the result is the infinity of the sign.
inline float x87_to_float(x87 x, unsigned& flags);
inline double x87_to_double(x87 x, unsigned& flags);

// The nearest extended to r * 2^(exponent - x87_bias - 127), r > 0; the point
// where every operation and the decimal conversion round.
inline x87 x87_round(bool negative, std::int32_t exponent, uint128 r, unsigned& flags);

constexpr x87 x87_zero(bool negative) { return {0, static_cast<std::uint16_t>(negative ? 0x8000 : 0)}; }
constexpr x87 x87_largest(bool negative) {
    return {~std::uint64_t{0}, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | 0x7FFE)};
}
inline bool x87_is_nan(x87 x) { return (x.se & 0x7FFF) == 0x7FFF && (x.sig << 1) != 0; }
inline bool x87_negative(x87 x) { return (x.se & 0x8000) != 0; }

#include "x87_ops.h"
