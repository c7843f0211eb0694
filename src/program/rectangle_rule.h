// The right-rectangle rule of the program 7-3: the three
// statements of a pass, each rounded where the program stores its result
// in a single-precision variable, and the pass that they make.  They are
// always inlined, so that the loop costs what it would with the statements
// written out in it.
#pragma once

#include "extended/ext.h"
#include "program/integral.h"
#include "program/integrand.h"

#include <bit>
#include <cstdint>

// The width of each of the n subintervals from t0 to b: (b - t0) / n at
// extended precision, stored as single.  A count of 0 divides by zero, and
// the division is kept even where its result goes unused.
[[gnu::always_inline]] inline float step(float t0, std::int16_t n) {
    return to_single(kept((widen(integral::b) - widen(t0)) / widen(n)));
}

// The right end of subinterval j (from 0) of a pass with step h from t0:
// (j + 1) * h + t0, the count j + 1 taken as a 16-bit integer, stored as
// single.  With t0 = 0, the lower limit of every pass, the sum is the
// product (which is not -0: a pass's step is b / n, never a zero), and the
// product is exact: the one rounding is the store.
[[gnu::always_inline]] inline float abscissa(std::int16_t j, float h, float t0) {
    if ((std::bit_cast<std::uint32_t>(t0) << 1) == 0)
        return product_to_single(static_cast<std::int16_t>(j + 1), h);
    return to_single(widen(static_cast<std::int16_t>(j + 1)) * widen(h) + widen(t0));
}

// The running sum i1 with the rectangle at abscissa t of width h added:
// f(t) * h + i1, the integrand unrounded, stored as single.
[[gnu::always_inline]] inline float add_rectangle(float t, float h, float i1) {
    return ext_computed(
        [](auto x, auto width, auto sum) { return to_single(integrand(x) * width + sum); }, t, h,
        i1);
}

// The sum of a pass of n rectangles of width h from t0: i1 from 0, each
// rectangle added in turn at its right end.  A count below 1 sums none.
[[gnu::always_inline]] inline float pass_sum(float h, float t0, std::int16_t n) {
    float i1 = 0;
    for (std::int16_t j = 0; j < n; ++j) {
        const float t = abscissa(j, h, t0);
        i1 = add_rectangle(t, h, i1);
    }
    return i1;
}
