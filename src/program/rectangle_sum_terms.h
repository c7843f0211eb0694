// The exact right-rectangle sum of f over [0, b] with n rectangles,
//   R(n) = (b/n) * (f(b/n) + f(2b/n) + ... + f(n*b/n)),
// is, for the program's polynomial f, a polynomial in 1/n (the
// Euler-Maclaurin formula, which ends for a polynomial):
//   R(n) = e[0] + e[1]/n + e[2]/n^2 + ... + e[12]/n^12,
// e[0] the true value of the integral.  The terms, to the nearest 2^-128,
// are computed in rational arithmetic by tests/rectangle_sums.py, whose
// --header prints the lines below; a test recomputes and compares, and
// holds R(n) against the sum taken the long way.
#pragma once

#include "program/wide_fixed.h"

inline constexpr wide_fixed rectangle_sum_terms[] = {
    {{0x268AC410, 0x578770D4, 0x4C7E2D4C, 0x6B66C8AB, 0x00000005}},  // e[0] = 5.41954
    {{0x8D964F3B, 0xB861BEC6, 0x241DD47D, 0x00072777, 0x00000000}},  // e[1] = 0.000109164
    {{0x7A287BC3, 0xCFBC5861, 0x2F82A339, 0xB486D51B, 0x00000003}},  // e[2] = 3.70518
    {{0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},  // e[3] = 0
    {{0x4FAC73BD, 0x05DB37BD, 0x874231DE, 0x18F0CA69, 0xFFFFF6AD}},  // e[4] = -2386.9
    {{0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},  // e[5] = 0
    {{0xEB23CA9A, 0x4FDE8EBE, 0x1A347473, 0xCB914DDB, 0x000072D5}},  // e[6] = 29397.8
    {{0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},  // e[7] = 0
    {{0x87043C2C, 0xD324E26E, 0x1114574D, 0x9258A331, 0xFFFE7130}},  // e[8] = -102095
    {{0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},  // e[9] = 0
    {{0x87C5A709, 0xD139E037, 0x9AACBDB9, 0xEA039CED, 0x0001694E}},  // e[10] = 92494.9
    {{0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},  // e[11] = 0
    {{0xD3225AC9, 0x6F02B74C, 0x327FD15A, 0x8453DCCF, 0xFFFFBBF4}},  // e[12] = -17419.5
};
