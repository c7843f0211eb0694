// Where a pass's error comes from: the method, the right-rectangle rule
// itself with exact abscissas and an exact f, and the rounding, the single
// and extended arithmetic of the pass.
#pragma once

#include <cstdint>

// The error of a pass's sum against the true value, split in two parts
// whose sum it is.
struct error_split {
    double method;    // R(n) - the true value
    double rounding;  // the pass's sum - R(n)
};

// The split for a pass of n rectangles whose sum is sum, where R(n) is the
// exact right-rectangle sum, (b/n) * (f(b/n) + f(2b/n) + ... + f(b)), and
// 0 for a count below 1, which sums no rectangles.  R(n) is formed in
// fixed point of 128 bits after the point, and each part is the nearest
// double to its exact value but for less than 2^-120: the same bits on
// every target, whatever its floating-point unit.
error_split split_error(std::int16_t n, float sum);

// The method's error of a pass of n rectangles, n of 1 or more, predicted
// by the Euler-Maclaurin formula from the ends of [0, b] alone, h = b/n:
//   (h/2) (f(b) - f(0)) + (h^2/12) (f'(b) - f'(0)) - (h^4/720) (f'''(b) - f'''(0)),
// the first terms of R(n)'s expansion in 1/n, e[1]/n + e[2]/n^2 + e[4]/n^4
// (e[3] is 0): what the ends' values, slopes and third derivatives give.
// The rest of the expansion, from e[6]/n^6 on, is what it leaves out.
// Formed and rounded as the split's parts are.
double predicted_method_error(std::int16_t n);

// Richardson's extrapolation of a pass's sum and the sum of the pass of
// half its count, (4 sum - before) / 3, which removes an error that falls
// as n^-2: the double nearest its exact value but for less than 2^-120.
double richardson_sum(float sum, float before);
