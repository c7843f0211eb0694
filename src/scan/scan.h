// The number scanners of the dialogue, in the manner of scanf's "%d" and
// "%f".  Each skips white space (space, tab, line feed, vertical tab, form
// feed, carriage return) across lines, then takes the longest number it can;
// the character that ends the number stays unread.  A scanner that finds no
// number stores nothing and returns false.
#pragma once

#include "io/instream.h"

#include <cstdint>

// A whole number: optional sign, decimal digits.  A magnitude of 2^32 or
// more first becomes INT32_MAX, or INT32_MIN with a minus sign; n receives
// the low 16 bits as a two's-complement value.
bool scan_int(instream& in, std::int16_t& n);

// A real number: optional sign, digits with at most one decimal point (at
// least one digit), optional exponent (e or E, optional sign, digits).  The
// value is rounded to the nearest extended, and from there to single.
// Written as d.ddd * 10^E, a value with E above 4932 (1e4933, 12e4932 and
// beyond) becomes the largest extended value of its sign without a fault,
// an infinity as single; one with E at most 4932 that rounds past the
// largest extended value (2e4932, 20e4931) ends the run with the overflow
// fault.
bool scan_real(instream& in, float& x);
