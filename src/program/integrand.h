// The integrand of the program 7-3.
//
// Defined here, inline, so that the refinement loop has it in reach: laid
// out in the loop it saves the call and its argument's trip through
// memory.
#pragma once

#include "extended/ext.h"
#include "program/integral.h"

// K * (P1(t) - P2(t))^2 at the abscissa x, computed in the type E: ext, or
// a type of the extended layer that stands in for it with the same
// operations and roundings (see ext_computed).  Every build and both types
// run this one computation.
//
// The powers are those of binary powering, each product rounded to
// extended: t^3 = t^2*t, t^4 = (t^2)^2, t^5 = (t^2)^2*t, t^6 = (t^2*t)^2,
// of t widened to double, which is t widened to extended; each is formed
// before its first use.  Each polynomial is accumulated in its own
// variable from its t^6 term down, every coefficient widened from double;
// the square term is (t * c) * t, not a power, and the two polynomials'
// coefficients are never merged.  The difference is multiplied by K, and
// that product by the difference again.
template <class E>
[[gnu::always_inline]] constexpr E integrand(E x) {
    using integral::K, integral::p1, integral::p2;
    const E x2 = x * x, x3 = x2 * x, x6 = x3 * x3;
    E s = x6 * E(ext_constant(p1[6]));
    const E x4 = x2 * x2, x5 = x4 * x;
    s = s + x5 * E(ext_constant(p1[5]));
    s = s + x4 * E(ext_constant(p1[4]));
    s = s + x3 * E(ext_constant(p1[3]));
    s = s + (x * E(ext_constant(p1[2]))) * x;
    s = s + x * E(ext_constant(p1[1]));
    s = s + E(ext_constant(p1[0]));

    E r = x6 * E(ext_constant(p2[6]));
    r = r + x5 * E(ext_constant(p2[5]));
    r = r + x4 * E(ext_constant(p2[4]));
    r = r + x3 * E(ext_constant(p2[3]));
    r = r + (x * E(ext_constant(p2[2]))) * x;
    r = r + x * E(ext_constant(p2[1]));
    r = r + E(ext_constant(p2[0]));

    const E d = s - r;
    return (d * E(ext_constant(K))) * d;
}
// f(t) = K * (P1(t) - P2(t))^2 for two fixed sixth-degree polynomials,
// evaluated at extended precision and handed back without rounding.  Pure.
[[gnu::always_inline]] inline ext f(float t) {
    return ext_computed([](auto x) { return integrand(x); }, t);
}
