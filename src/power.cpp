/*
 * Squares down the exponent's bits, multiplying where one is set: 5 gives (x^2)^2*x.
 */
#include "power.h"

#include <bit>

ext power(double base, unsigned exponent) {
    const ext x = widen(base);
    ext result = x;
    for (int bit = std::bit_width(exponent) - 2; bit >= 0; --bit) {
        result = result * result;
        if ((exponent >> bit) & 1u) result = result * x;
    }
    return result;
}
