// x87 extended arithmetic in software: the 80-bit format with a 64-bit
// significand, rounded to nearest even at 64 bits as the unit does under
// the program's control word, with the extended exponent range and its
// denormals.  Masked results are the unit's: an overflow gives an
// infinity, an invalid operation the default quiet NaN.
//
// The header that the rest of the program includes; the parts, each
// including only those below it:
//   softext_arith.h    add, subtract, multiply, divide, compare
//   softext_convert.h  from and to 16-bit integers, single and double
//   softext_round.h    the rounding, at the 128-bit working width
//   softext_format.h   the format, its fields, kinds of value and flags
#pragma once

#include "extended/softext_arith.h"
#include "extended/softext_convert.h"
