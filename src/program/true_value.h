// The true value of the integral that the program approximates: the exact
// integral over [0, b] of the program's own f, the polynomial K * (P1 - P2)^2
// with the coefficients, K and b as the program holds them (their binary
// values, which widen to extended exactly), not of the decimals they were
// written as.  Computed in rational arithmetic by tests/true_value.py, whose
// --header prints the three lines below; a test recomputes and compares.
#pragma once

#include "extended/ext.h"

// To 24 significant digits, to 20, and as the nearest extended value.
inline constexpr char true_value_digits[] = "5.41953710729694001083393";
inline constexpr char true_value_20_digits[] = "5.4195371072969400108";
inline constexpr softext_bits true_value_bits = {0xAD6CD915698FC5AA, 0x4001};

// The true value as an extended value, for the errors of the passes.
inline ext true_value() { return ext_from_bits(true_value_bits); }
