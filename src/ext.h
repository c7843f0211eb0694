// The extended type: the x87 80-bit format with a 64-bit significand.
//
// Every expression of the program is evaluated in this type and rounded to
// single or double only where a value is stored into a variable of that
// width or passed as an argument of that width.  The conversions below are
// the only places where a width changes, so that each rounding can be seen.
#pragma once

#include <cfloat>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381,
              "this build needs long double to be the x87 80-bit extended format");

using ext = long double;

// Widenings: exact, a float, double or 16-bit integer always fits.
inline ext widen(float x) { return static_cast<ext>(x); }
inline ext widen(double x) { return static_cast<ext>(x); }
inline ext widen(std::int16_t x) { return static_cast<ext>(x); }

// Narrowings: one rounding to nearest, straight from extended.
inline float to_single(ext x) { return static_cast<float>(x); }
inline double to_double(ext x) { return static_cast<double>(x); }
