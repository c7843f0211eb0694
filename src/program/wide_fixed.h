// Signed fixed-point numbers of 160 bits in two's complement, 128 of them
// after the point, for the exact right-rectangle sums (error_split.cpp):
// their additions are exact, a division by a count rounds toward zero by
// less than 2^-128, and nothing of the floating-point unit is used until
// the conversion to double at the end, so that every target gives the same
// bits.  Values stay below 2^31 in size.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

struct wide_fixed {
    std::uint32_t limb[5];  // the lowest first
};

inline constexpr int wide_fixed_fraction_bits = 128;

inline wide_fixed operator+(const wide_fixed& a, const wide_fixed& b) {
    wide_fixed sum{};
    std::uint64_t carry = 0;
    for (int i = 0; i < 5; ++i) {
        carry += std::uint64_t{a.limb[i]} + b.limb[i];
        sum.limb[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    return sum;
}

inline wide_fixed operator-(const wide_fixed& a) {
    wide_fixed negated{};
    std::uint64_t carry = 1;
    for (int i = 0; i < 5; ++i) {
        carry += std::uint32_t{~a.limb[i]};
        negated.limb[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    return negated;
}

inline wide_fixed operator-(const wide_fixed& a, const wide_fixed& b) { return a + -b; }

inline bool negative(const wide_fixed& a) { return (a.limb[4] >> 31) != 0; }

// a / n, n of 1 or more, rounded toward zero.
inline wide_fixed divided(const wide_fixed& a, std::uint32_t n) {
    const wide_fixed size = negative(a) ? -a : a;
    wide_fixed quotient{};
    std::uint64_t rest = 0;
    for (int i = 4; i >= 0; --i) {
        rest = rest << 32 | size.limb[i];
        quotient.limb[i] = static_cast<std::uint32_t>(rest / n);
        rest %= n;
    }
    return negative(a) ? -quotient : quotient;
}

// The single x exactly, when it is a multiple of 2^-128 below 2^31 in size
// (every float from 2^-105 up); bits below 2^-128 are dropped.
inline wide_fixed from_single(float x) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const int field = static_cast<int>(bits >> 23 & 0xFF);
    const std::uint32_t significand = (bits & 0x7FFFFF) | (field != 0 ? 0x800000u : 0u);
    // The value is significand * 2^(exponent - 150), so the fixed point's
    // integer is significand shifted left by exponent - 22.
    const int shift = (field != 0 ? field : 1) - 22;
    wide_fixed result{};
    for (int i = 0; i < 5; ++i) {
        const int low = 32 * i - shift;  // the significand's bit that lands at this limb's bit 0
        if (low >= 24 || low <= -32) continue;
        result.limb[i] = low >= 0 ? significand >> low : significand << -low;
    }
    return bits >> 31 ? -result : result;
}

// a rounded to the nearest double, ties to even.
inline double to_double(const wide_fixed& a) {
    const wide_fixed size = negative(a) ? -a : a;
    int top = 4;
    while (top > 0 && size.limb[top] == 0) --top;
    if (size.limb[top] == 0) return 0.0;
    // The 64 bits from the highest one down, the bits below them kept as a
    // sticky last bit, so that one rounding to 53 bits is right.
    const int lead = 32 * top + 31 - std::countl_zero(size.limb[top]);
    std::uint64_t window = 0;
    bool sticky = false;
    for (int bit = lead; bit >= 0; --bit) {
        const bool one = (size.limb[bit / 32] >> (bit % 32) & 1u) != 0;
        if (lead - bit < 64)
            window |= std::uint64_t{one} << (63 - (lead - bit));
        else
            sticky = sticky || one;
    }
    window |= sticky ? 1u : 0u;
    // Rounded to 53 bits: the 11 below them decide.
    std::uint64_t significand = window >> 11;
    const std::uint64_t below = window & 0x7FF;
    if (below > 0x400 || (below == 0x400 && (significand & 1u) != 0)) ++significand;
    const double value =
        std::ldexp(static_cast<double>(significand), lead - 52 - wide_fixed_fraction_bits);
    return negative(a) ? -value : value;
}
