// The integrand of the program 7-3.
//
// Defined here, inline, so that the refinement loop has it in reach: with
// the x87 unit the integrand is some sixty instructions, and laid out in the
// loop it saves the call and its argument's trip through memory.
#pragma once

#include "extended/ext.h"
#include "program/integral.h"
#include "program/power.h"

// f's computation in the type E: ext, or a type that stands in for it,
// made from an ext (ext_fast), with the same operations and roundings.
template <class E>
[[gnu::always_inline]] inline E integrand_in(float t) {
    using integral::K;
    const double x = static_cast<double>(t);  // the powers take the abscissa widened to double
    const E tt = E(widen(t));
    const binary_powers<6, E> powers(x);  // powers[n] is power(x, n)

    // P1, accumulated left to right; each double coefficient is widened.
    E s = powers[6] * E(ext_constant(integral::p1[6]));
    s = s + powers[5] * E(ext_constant(integral::p1[5]));
    s = s + powers[4] * E(ext_constant(integral::p1[4]));
    s = s + powers[3] * E(ext_constant(integral::p1[3]));
    s = s + (tt * E(ext_constant(integral::p1[2]))) * tt;
    s = s + tt * E(ext_constant(integral::p1[1]));
    s = s + E(ext_constant(integral::p1[0]));

    // P2 in the same manner; the coefficients of the two are never merged.
    E r = powers[6] * E(ext_constant(integral::p2[6]));
    r = r + powers[5] * E(ext_constant(integral::p2[5]));
    r = r + powers[4] * E(ext_constant(integral::p2[4]));
    r = r + powers[3] * E(ext_constant(integral::p2[3]));
    r = r + (tt * E(ext_constant(integral::p2[2]))) * tt;
    r = r + tt * E(ext_constant(integral::p2[1]));
    r = r + E(ext_constant(integral::p2[0]));

    const E d = s - r;
    return (d * E(ext_constant(K))) * d;
}

// integrand_in's computation in the short-way type E (ext_fast), the same
// operations on the same values in each polynomial's own order, the two
// polynomials' steps taken side by side, and each power formed just before
// its first use: each power then dies as soon as both have used it, and
// fewer values are alive at once.  The powers are binary_powers' products:
// t^3 = t^2*t, t^4 = (t^2)^2, t^5 = t^4*t, t^6 = (t^3)^2.  The abscissa
// widened from single, as the short way takes it, and widened from double,
// as integrand_in's powers take it, is one exact value, the first power.
//
// integrand_at takes the abscissa in E; at an abscissa of a pass, in (0, b],
// none of its operations can overflow, divide by zero or be invalid.
EXT_NO_FAULTS_BEGIN
template <class E>
[[gnu::always_inline]] constexpr E integrand_at(E tt) {
    using integral::K;
    const E t2 = tt * tt, t3 = t2 * tt, t6 = t3 * t3;

    E s = t6 * E(ext_constant(integral::p1[6]));
    E r = t6 * E(ext_constant(integral::p2[6]));
    const E t4 = t2 * t2, t5 = t4 * tt;
    s = s + t5 * E(ext_constant(integral::p1[5]));
    r = r + t5 * E(ext_constant(integral::p2[5]));
    s = s + t4 * E(ext_constant(integral::p1[4]));
    r = r + t4 * E(ext_constant(integral::p2[4]));
    s = s + t3 * E(ext_constant(integral::p1[3]));
    r = r + t3 * E(ext_constant(integral::p2[3]));
    s = s + (tt * E(ext_constant(integral::p1[2]))) * tt;
    r = r + (tt * E(ext_constant(integral::p2[2]))) * tt;
    s = s + tt * E(ext_constant(integral::p1[1]));
    r = r + tt * E(ext_constant(integral::p2[1]));
    s = s + E(ext_constant(integral::p1[0]));
    r = r + E(ext_constant(integral::p2[0]));

    const E d = s - r;
    return (d * E(ext_constant(K))) * d;
}
EXT_NO_FAULTS_END
template <class E>
[[gnu::always_inline]] inline E integrand_side_by_side(float t) {
    return integrand_at<E>(widened<E>(t));
}
// At any normal single the short way's integrand keeps to its window.
static_assert(ext_keeps_to_window([](auto t) { return integrand_at(t); }));

// f(t) = K * (P1(t) - P2(t))^2 for two fixed sixth-degree polynomials,
// evaluated at extended precision and handed back without rounding.  Pure.
// Computed in ext_fast where it can be, in ext where it must.
EXT_LOOP_INLINE ext f(float t) {
    return ext_speculated<integrand_side_by_side<ext_fast>, integrand_in<ext>>(t);
}
