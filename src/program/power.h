// Whole-number powers of a double, formed at extended precision.
#pragma once

#include "extended/ext.h"

#include <bit>
#include <utility>

// base raised to exponent (exponent >= 1) by left-to-right binary powering:
// start from the base, and for each bit of the exponent after the leading
// one square the power, then multiply by the base when the bit is set.  Every
// product is rounded to extended, and the power is handed back unrounded to
// double: t^3 = t^2*t, t^4 = (t^2)^2, t^5 = (t^2)^2*t, t^6 = (t^2*t)^2.
//
// Inline, so that with a constant exponent the loop unrolls into its
// products.
[[gnu::always_inline]] inline ext power(double base, unsigned exponent) {
    const ext x = widen(base);
    ext result = x;
    for (int bit = static_cast<int>(std::bit_width(exponent)) - 2; bit >= 0; --bit) {
        result = result * result;
        if ((exponent >> bit) & 1u) result = result * x;
    }
    return result;
}

// The powers base^1 to base^N, each the very value power(base, n) gives.
//
// With the software type every product is formed once: binary powering
// forms base^n as the square of base^(n/2) when n is even and as
// base^(n-1) * base when it is odd, so each power is one product of two
// below it, and the powers that the integrand's two polynomials share, and
// their products, are shared.  A compiler sees that two of the unit's
// single instructions are equal, but not two of the software type's
// branching operations.  With the unit each power is power(base, n) where
// it is asked for, the compiler sharing the products and keeping them on
// the register stack in the order of their first use.
//
// E is the type the products are formed in: ext, or a type that stands in
// for it, made from an ext (ext_fast).
#ifdef SEVEN_THREE_SOFT_EXT
template <unsigned N, class E = ext>
class binary_powers {
public:
    [[gnu::always_inline]] explicit binary_powers(double base) {
        p_[0] = widened<E>(base);
        form(std::make_integer_sequence<unsigned, N - 1>{});
    }
    // base^n, 1 <= n <= N.
    [[gnu::always_inline]] E operator[](unsigned n) const { return p_[n - 1]; }

private:
    // base^2 to base^N in turn, written out rather than looped over, so
    // that every power stays a value of its own.
    template <unsigned... i>
    [[gnu::always_inline]] void form(std::integer_sequence<unsigned, i...>) {
        ((p_[i + 1] = product<i + 2>()), ...);
    }
    template <unsigned n>
    [[gnu::always_inline]] E product() const {
        if constexpr (n % 2 == 0)
            return p_[n / 2 - 1] * p_[n / 2 - 1];
        else
            return p_[n - 2] * p_[0];
    }

    E p_[N];
};
#else
template <unsigned N, class E = ext>
class binary_powers {
public:
    [[gnu::always_inline]] explicit binary_powers(double base) : base_(base) {}
    // base^n, 1 <= n <= N.
    [[gnu::always_inline]] ext operator[](unsigned n) const { return power(base_, n); }

private:
    double base_;
};
#endif
