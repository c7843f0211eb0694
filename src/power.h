// Whole-number powers of a double, formed at extended precision.
#pragma once

#include "ext.h"

// base raised to exponent (exponent >= 1) by left-to-right binary powering:
// start from the base, and for each bit of the exponent after the leading
// one square the power, then multiply by the base when the bit is set.  Every
// product is rounded to extended, and the power is handed back unrounded to
// double: t^3 = t^2*t, t^4 = (t^2)^2, t^5 = (t^2)^2*t, t^6 = (t^2*t)^2.
ext power(double base, unsigned exponent);
