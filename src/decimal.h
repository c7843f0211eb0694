// A decimal number as the real scanner reads it, and its conversion to
// extended and to single, in the software format: exact integer arithmetic
// and one rounding, with no floating-point environment behind it.
#pragma once

#include "x87.h"

#include <cstdint>
#include <string>

// So many significant digits decide the rounding of any decimal to
// extended: a point halfway between two extended values has fewer than
// 11,520.  Digits past them count only as "something nonzero follows".
constexpr std::size_t decimal_max_digits = 12000;

// value = (negative ? -1 : 1) * 0.digits * 10^point
struct decimal {
    bool negative = false;
    std::string digits;            // from the first nonzero digit on, bounded
    bool dropped_nonzero = false;  // a nonzero digit beyond the bound
    std::int64_t point = 0;        // place of the decimal point
};

// Adds the next mantissa digit, before or after the decimal point.
void decimal_add_digit(decimal& d, int digit, bool after_point);

// Moves the decimal point by an explicit exponent.
void decimal_scale(decimal& d, std::int64_t exponent);

// The nearest extended, rounded once.  With the number written
// d.ddd * 10^E, E above 4932 gives the largest extended value of the sign
// and E below -4952 a zero of the sign, both without raising anything; no
// digits give a zero of the sign.  Otherwise flags receives what the
// rounding raises: beyond the extended range the result is the infinity of
// the sign with x87_overflow.
x87 decimal_nearest(const decimal& d, unsigned& flags);

// The scanner's narrowing to single: a magnitude of 2^128 or more becomes
// an infinity of its sign, one below 2^-149 a zero of its sign; anything
// else is rounded to nearest, and an overflow there (just below 2^128) is
// masked: it gives the infinity, as 2^128 and more do.
float scanned_single(x87 value);
