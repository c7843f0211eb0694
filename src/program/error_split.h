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
