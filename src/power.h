// Whole-number powers of a double, formed at extended precision.
#pragma once

#include "ext.h"

#include <bit>

// base raised to exponent (exponent >= 1) by left-to-right binary powering:
// start from the base, and for each bit of the exponent after the leading
// one square the power, then multiply by the base when the bit is set.  Every
// product is rounded to extended, and the power is handed back unrounded to
// double: t^3 = t^2*t, t^4 = (t^2)^2, t^5 = (t^2)^2*t, t^6 = (t^2*t)^2.
//
// Inline, so that with a constant exponent the loop unrolls into its
// products and the integrand's powers share the ones they have in common.
[[gnu::always_inline]] inline ext power(double base, unsigned exponent) {
    const ext x = widen(base);
    ext result = x;
    for (int bit = static_cast<int>(std::bit_width(exponent)) - 2; bit >= 0; --bit) {
        result = result * result;
        if ((exponent >> bit) & 1u) result = result * x;
    }
    return result;
}
