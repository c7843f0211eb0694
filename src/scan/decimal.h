// A decimal number as the real scanner reads it, and its conversion to
// extended and to single, in the software format: exact integer arithmetic
// and one rounding, with no floating-point environment behind it.
#pragma once

#include "extended/softext_ops.h"

#include <cstddef>
#include <cstdint>

// So many significant digits decide the rounding of any decimal to
// extended: a point halfway between two extended values has fewer than
// 11,520.  Digits past them count only as "something nonzero follows".
constexpr std::size_t decimal_max_digits = 12000;

// The point never needs to move farther than this; beyond it every value
// is already the largest extended or zero.
constexpr std::int64_t decimal_point_limit = 1'000'000'000'000'000'000;

// value = (negative ? -1 : 1) * 0.digits * 10^point
struct decimal {
    bool negative = false;
    bool dropped_nonzero = false;     // a nonzero digit beyond the bound
    std::size_t count = 0;            // of the digits kept
    std::int64_t point = 0;           // place of the decimal point
    char digits[decimal_max_digits];  // digits[0, count): from the first nonzero digit on
};

// Makes d the decimal before any character of a number: no sign, no digit
// kept, the point at 0.  The digits' storage is left as it is: only
// digits[0, count) are ever read.
inline void decimal_clear(decimal& d) {
    d.negative = false;
    d.dropped_nonzero = false;
    d.count = 0;
    d.point = 0;
}

// Whether every further digit is dropped.
inline bool decimal_full(const decimal& d) { return d.count == decimal_max_digits; }

// Adds the next mantissa digit, before or after the decimal point.  Inline:
// the scanner adds every kept digit through it.
inline void decimal_add_digit(decimal& d, int digit, bool after_point) {
    if (d.count == 0 && digit == 0) {
        if (after_point && d.point > -decimal_point_limit) --d.point;
        return;
    }
    if (!after_point && d.point < decimal_point_limit) ++d.point;
    if (!decimal_full(d))
        d.digits[d.count++] = static_cast<char>('0' + digit);
    else if (digit != 0)
        d.dropped_nonzero = true;
}

// Zeros before the first nonzero digit (no digit kept yet), all at once, as
// decimal_add_digit would take them one by one: after the point they move
// it back.
void decimal_add_leading_zeros(decimal& d, std::uint64_t count, bool after_point);

// Digits past the kept ones, all at once, as decimal_add_digit would take
// them one by one on a full decimal: how many there were (before the point
// they move it) and whether any was nonzero.
void decimal_drop_digits(decimal& d, std::uint64_t count, bool nonzero, bool after_point);

// Moves the decimal point by an explicit exponent.
void decimal_scale(decimal& d, std::int64_t exponent);

// The nearest extended, rounded once.  With the number written
// d.ddd * 10^E, E above 4932 gives the largest extended value of the sign
// and E below -4952 a zero of the sign, both without raising anything; no
// digits give a zero of the sign.  Otherwise flags receives what the
// rounding raises: beyond the extended range the result is the infinity of
// the sign with softext_overflow.
softext_bits decimal_nearest(const decimal& d, unsigned& flags);

// The scanner's narrowing to single: a magnitude of 2^128 or more becomes
// an infinity of its sign, one below 2^-149 a zero of its sign; anything
// else is rounded to nearest, and an overflow there (just below 2^128) is
// masked: it gives the infinity, as 2^128 and more do.
float scanned_single(softext_bits value);
