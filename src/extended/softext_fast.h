// The software extended type's short way for a whole computation of
// normal values: the integrand at a normal abscissa, where every operand
// and every result is a normal number.
//
// softext_fast holds the same bits as softext, and its sum, difference
// and product are the same roundings, but it takes its operands to be
// normal without looking: each value enters it through a check and every
// result of its operations is checked on the way out, so that the
// operands of the next ones are normal by construction.  A value that is
// not, a result below the normal range, beyond it or cancelled to zero,
// marks the computation as spoiled; the caller then throws its result
// away and computes it again with softext, which settles every case.
// Whatever the bits a spoiled computation goes on with, it computes
// nothing undefined.  The marks go to a flag, so that the common path
// keeps every value in registers and carries no checks of its operands.
#pragma once

#include "extended/softext.h"

#include <bit>
#include <cstdint>

namespace softext_fast_detail {

// Set when a computation of softext_fast values went off the short way.
inline thread_local bool spoiled = false;

[[gnu::cold, gnu::noinline]] inline void spoil() { spoiled = true; }

// A value of the short way taken apart: the significand, its leading bit
// set; the biased exponent, from 1 to 0x7FFE unless the computation is
// spoiled; the sign bit, 0 or 0x8000.  Held apart, so that no operation
// masks them out of one field again, and so that the compiler sees the
// signs: those of a square and of a positive constant are 0.
struct unpacked_value {
    std::uint64_t sig;
    std::int32_t exp;
    std::uint32_t sign;
};

// sig + rest / 2^64 with sig's leading bit set, rounded to nearest even,
// with the sign bit sign and the biased exponent e: normal when e is from 1
// to 0x7FFD, whatever the rounding does; otherwise the computation is
// spoiled.
[[gnu::always_inline]] inline unpacked_value rounded(std::uint32_t sign, std::int32_t e,
                                                     std::uint64_t sig, std::uint64_t rest) {
    if (static_cast<std::uint32_t>(e - 1) >= 0x7FFDu) [[unlikely]]
        spoil();
    // Rounding up adds 2^63 - 1 to rest, or 2^63 when sig is odd: it
    // carries into sig exactly when rest is over half, or half with sig
    // odd.  A carry out of sig, all ones rounded up, spoils: it is rare.
    std::uint64_t ignored;
    sig += __builtin_add_overflow(rest, (softext_detail::integer_bit - 1) + (sig & 1), &ignored)
               ? 1
               : 0;
    if (sig == 0) [[unlikely]]
        spoil();
    return {sig, e, sign};
}

// a * b for normal a and b.
[[gnu::always_inline]] inline unpacked_value product(unpacked_value a, unpacked_value b) {
    // The product of two significands lies in [2^126, 2^128).
    const uint128 p = uint128{a.sig} * b.sig;
    std::uint64_t sig = static_cast<std::uint64_t>(p >> 64);
    std::uint64_t rest = static_cast<std::uint64_t>(p);
    const auto top = static_cast<std::int32_t>(sig >> 63);
    if (top == 0) {
        sig = (sig << 1) | (rest >> 63);
        rest <<= 1;
    }
    return rounded(a.sign ^ b.sign, a.exp + b.exp - softext_bias + top, sig, rest);
}

// a + b for normal a and b, b's sign bit flipped by negate (0 or 0x8000):
// the larger magnitude first, the smaller aligned to it with its lost bits
// kept as a sticky bit.
[[gnu::always_inline]] inline unpacked_value sum(unpacked_value a, unpacked_value b,
                                                 std::uint32_t negate) {
    const std::uint32_t b_sign = b.sign ^ negate;
    std::int32_t e = a.exp, eb = b.exp;
    std::uint64_t sa = a.sig, sb = b.sig;
    std::uint32_t sign = a.sign;
    if (e < eb || (e == eb && sa < sb)) {
        std::swap(e, eb);
        std::swap(sa, sb);
        sign = b_sign;
    }
    // Operands 64 places apart or more spoil: in a computation of normal
    // values close enough to be worth adding they are rare, and the
    // aligned significand is then two shifts.
    const std::int32_t d = e - eb;
    if (static_cast<std::uint32_t>(d) >= 64u) [[unlikely]]
        spoil();
    const std::uint64_t level = sb >> (d & 63), below = (sb << 1) << (63 - (d & 63));
    if (a.sign == b_sign) {
        std::uint64_t sig = sa + level, rest = below;
        if (sig < sa) {  // carried out: one place to the right
            rest = (rest >> 1) | (rest & 1) | (sig << 63);
            sig = (sig >> 1) | softext_detail::integer_bit;
            ++e;
        }
        return rounded(sign, e, sig, rest);
    }
    const std::uint64_t rest = 0 - below;
    std::uint64_t sig = sa - level - (below != 0 ? 1 : 0);
    if (sig == 0) [[unlikely]] {  // the top 64 bits cancelled
        spoil();
        sig = softext_detail::integer_bit;
    }
    // Normalized again; a shift of more than one place happens only when
    // the exponents are at most one apart, and then nothing was lost.
    const int shift = std::countl_zero(sig);
    if (shift == 0) return rounded(sign, e, sig, rest);
    return rounded(sign, e - shift, (sig << shift) | (rest >> (64 - shift)), rest << shift);
}

}  // namespace softext_fast_detail

struct softext_fast {
    // x taken apart, the computation spoiled unless x is normal.
    [[gnu::always_inline]] explicit softext_fast(softext x)
        : value{x.bits.sig, x.bits.se & 0x7FFF, x.bits.se & 0x8000u} {
        const bool normal = static_cast<unsigned>(value.exp - 1) < 0x7FFEu &&
                            (value.sig & softext_detail::integer_bit) != 0;
        if (!normal) [[unlikely]]
            softext_fast_detail::spoil();
    }
    softext_fast() = default;

    // The value put together again.
    [[gnu::always_inline]] softext_bits bits() const {
        return {value.sig, static_cast<std::uint16_t>(value.sign | (value.exp & 0x7FFF))};
    }

    softext_fast_detail::unpacked_value value;
};

[[gnu::always_inline]] inline softext_fast operator+(softext_fast a, softext_fast b) {
    softext_fast r;
    r.value = softext_fast_detail::sum(a.value, b.value, 0);
    return r;
}
[[gnu::always_inline]] inline softext_fast operator-(softext_fast a, softext_fast b) {
    softext_fast r;
    r.value = softext_fast_detail::sum(a.value, b.value, 0x8000);
    return r;
}
[[gnu::always_inline]] inline softext_fast operator*(softext_fast a, softext_fast b) {
    softext_fast r;
    r.value = softext_fast_detail::product(a.value, b.value);
    return r;
}

// x rounded to single when it stays normal there; otherwise the
// computation is spoiled.
[[gnu::always_inline]] inline float to_single(softext_fast x) {
    std::uint32_t bits = 0;
    bool inexact;
    if (!softext_detail::to_binary_normal<softext_detail::single_format>(x.bits(), bits, inexact))
        [[unlikely]]
        softext_fast_detail::spoil();
    return std::bit_cast<float>(bits);
}

// whole(args...) computed the short way by fast(args...), or by whole
// itself when that is spoiled: the same bits either way.  The result is
// softext for a softext_fast one.
[[gnu::always_inline]] inline softext softext_unwrapped(softext_fast x) { return {x.bits()}; }
[[gnu::always_inline]] inline float softext_unwrapped(float x) { return x; }

template <auto fast, auto whole, class... Args>
[[gnu::always_inline]] inline auto softext_speculated(Args... args) {
    softext_fast_detail::spoiled = false;
    const auto r = softext_unwrapped(fast(args...));
    if (!softext_fast_detail::spoiled) [[likely]]
        return r;
    return whole(args...);
}
