// The numbers of the integral of the program 7-3: the integrand's
// coefficients and scale factor, and the upper limit of integration.
//
// This is their one home.  The program's integrand and rectangle rule, the
// benchmarks' loops and the tests' exact scripts (tests/true_value.py reads
// this file as data: the two rows of coefficients and the two bit patterns)
// all take them from here, so that a change to one of them is one edit.
#pragma once

#include <bit>
#include <cstdint>

// In a namespace of their own, so that their short names stay in the
// formulas: integral::K, integral::b.
namespace integral {

// The coefficients of the two sixth-degree polynomials, p1[k] and p2[k]
// that of t^k in P1 and P2, each the double nearest its decimal and with
// the sign of its term: P1(t) = 4.807 t^6 - 20.74 t^5 + ... + 0.0005391.
// A term with a minus sign adds the product with the negated coefficient,
// the same value as subtracting the product with the coefficient itself.
// clang-format off
//                                     1           t        t^2      t^3       t^4      t^5     t^6
inline constexpr double p1[7] = {+0.0005391, -0.987,  +8.745, -25.699, +33.878, -20.74, +4.807};
inline constexpr double p2[7] = {-0.007607,  +4.535, -24.314, +40.791, -24.328,  +1.11,  +2.26};
// clang-format on

// The scale factor, 222.8826151560178 in its shortest decimal, and the
// upper limit, the double nearest 1.346, each given by its bit pattern so
// that no decimal reading can move it.
inline constexpr double K = std::bit_cast<double>(std::uint64_t{0x406BDC3E6223C19D});
inline constexpr double b = std::bit_cast<double>(std::uint64_t{0x3FF589374BC6A7F0});

}  // namespace integral
