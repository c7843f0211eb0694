// The software extended type's short way for a whole computation of
// normal values: the integrand at a normal abscissa, where every operand
// and every result is a normal number far from both ends of the range.
//
// softext_fast holds the same values as softext, and its sum, difference
// and product are the same roundings, but it takes its operands to be
// normal without looking: each value enters it through a check that it is
// normal and in a window well inside the normal range, and its operations
// do not look at the exponents of their results.  A computation by the
// short way is one that keeps every value it forms in the window, whatever
// normal operands it is given, and that is shown when the program is
// compiled, by running the same computation on the exponents' ranges
// (softext_reach.h; ext_computed in ext.h).  A value that is not
// normal or not in the window as it enters, a sum of operands 64 places
// apart or more, a sum cancelled in its top 64 bits and a rounding that
// carries out of the significand mark the computation as spoiled; the
// caller then throws its result away and computes it again with softext,
// which settles every case.  Whatever the bits a spoiled computation goes
// on with, it computes nothing undefined.  The common path keeps every
// value in registers and carries no checks of its operands and no branch
// for the range of its results.
#pragma once

#include "extended/softext.h"

#include <bit>
#include <cstdint>

namespace softext_fast_detail {

// Set when the computation has left the short way.  (The program has one
// thread.)
inline bool spoiled = false;

[[gnu::cold, gnu::noinline]] inline void spoil() { spoiled = true; }

// A value's exponent field (see value) lies in the window, so that every
// operation on values in it is far from the denormals and the overflow
// whatever its rounding, when its bits 14 to 30 are clear: biased
// exponents 0x2000 to 0x5FFF, magnitudes from 2^-8191 to 2^8193.  Bit 31
// is the value's sign.
constexpr std::uint32_t window_base = 0x2000;
constexpr std::uint32_t window_fields = 0x4000;  // the fields 0 to 0x3FFF
constexpr std::uint32_t sign_bit = 0x80000000u;
constexpr std::uint32_t off_window = ~(window_fields - 1) & ~sign_bit;

// A value of the short way: the significand, its leading bit set, and one
// 32-bit field of the sign (bit 31) and the biased exponent less
// window_base (bits 0 to 30).  A product's field is the sum of its
// operands' fields and a constant, the signs' sum at bit 31 their
// exclusive or, while the product's exponent is in the window.  Unsigned,
// so that the fields of a spoiled computation wrap and do nothing
// undefined.
struct value {
    std::uint64_t sig;
    std::uint32_t field;
};

// An operation's result, formed here, in the order of the computation's
// statements.  The mark, an empty statement of inline assembly that takes
// the result's registers (the extended layer's one inline assembly), costs no
// instruction; without it GCC takes each product ahead of the sums written
// before it, and holds more values at once than there are registers: the
// rectangle then takes 1,094 instructions where it takes 932.
[[gnu::always_inline]] inline value formed(std::uint64_t sig, std::uint32_t field) {
    asm volatile("" : : "r"(sig), "r"(field));
    return {sig, field};
}

// sig + rest / 2^64 with sig's leading bit set, rounded to nearest even,
// with the field field.  Rounding up adds 2^63 - 1 to rest, or 2^63 when
// sig is odd: it carries into sig exactly when rest is over half, or half
// with sig odd.  A carry out of sig, all ones rounded up, spoils: it is
// rare.
[[gnu::always_inline]] inline value rounded(std::uint32_t field, std::uint64_t sig,
                                            std::uint64_t rest) {
    std::uint64_t ignored;
    sig += __builtin_add_overflow(rest, (softext_detail::integer_bit - 1) + (sig & 1), &ignored)
               ? 1
               : 0;
    if (sig == 0) [[unlikely]]
        spoil();
    return formed(sig, field);
}

// low + low, with the carry out of it.
[[gnu::always_inline]] inline bool doubled(std::uint64_t low, std::uint64_t& sum) {
    return __builtin_add_overflow(low, low, &sum);
}

// a * b for a, b and the product in the window.
[[gnu::always_inline]] inline value product(value a, value b) {
    // The product of two significands lies in [2^126, 2^128): its leading
    // bit is the top one, or the next, and then the product is taken one
    // place to the left, the low half's top bit carried into the high half
    // as a sum carries.
    const uint128 p = uint128{a.sig} * b.sig;
    const auto high = static_cast<std::uint64_t>(p >> 64), low = static_cast<std::uint64_t>(p);
    const std::uint32_t field = a.field + b.field + (window_base - softext_bias);
    if (high >> 63) return rounded(field + 1, high, low);
    std::uint64_t rest;
    const bool carry = doubled(low, rest);
    return rounded(field, high + high + carry, rest);
}

// a + b for a, b and the sum in the window, b's sign flipped by negate (0
// or sign_bit): the larger magnitude first, the smaller aligned to it with
// its lost bits kept as a sticky bit.
[[gnu::always_inline]] inline value sum(value a, value b, std::uint32_t negate) {
    std::uint32_t field = a.field, b_field = b.field ^ negate;
    std::uint64_t sa = a.sig, sb = b.sig;
    // The exponents, the sign shifted out.
    std::uint32_t ea = a.field << 1, eb = b.field << 1;
    if (ea < eb || (ea == eb && sa < sb)) {
        std::swap(ea, eb);
        std::swap(sa, sb);
        std::swap(field, b_field);
    }
    // Operands 64 places apart or more spoil: in a computation of normal
    // values close enough to be worth adding they are rare, and the
    // aligned significand is then two shifts.
    const std::uint32_t d = (ea - eb) >> 1;
    if (d >= 64u) [[unlikely]]
        spoil();
    const std::uint64_t level = sb >> (d & 63), below = (sb << 1) << (63 - (d & 63));
    if (((field ^ b_field) & sign_bit) == 0) {
        std::uint64_t sig = sa + level, rest = below;
        if (sig < sa) {  // carried out: one place to the right
            rest = (rest >> 1) | (rest & 1) | (sig << 63);
            sig = (sig >> 1) | softext_detail::integer_bit;
            ++field;
        }
        return rounded(field, sig, rest);
    }
    const std::uint64_t rest = 0 - below;
    std::uint64_t sig = sa - level - (below != 0 ? 1 : 0);
    // Normalized again: most differences keep their leading bit or lose
    // one place, which is taken as the product's is; a shift of more than
    // one place happens only when the exponents are at most one apart, and
    // then nothing was lost.
    if (sig >> 63) return rounded(field, sig, rest);
    if (sig >> 62) {
        std::uint64_t shifted_rest;
        const bool carry = doubled(rest, shifted_rest);
        return rounded(field - 1, sig + sig + carry, shifted_rest);
    }
    if (sig == 0) [[unlikely]] {  // the top 64 bits cancelled
        spoil();
        return {softext_detail::integer_bit, field};
    }
    const int shift = std::countl_zero(sig);  // 2 to 63
    return rounded(field - static_cast<std::uint32_t>(shift),
                   (sig << shift) | (rest >> (64 - shift)), rest << shift);
}

}  // namespace softext_fast_detail

struct softext_fast {
    // x in the short way's form, the computation spoiled unless x is
    // normal and in the window.
    [[gnu::always_inline]] explicit softext_fast(softext x) {
        using namespace softext_fast_detail;
        v.sig = x.bits.sig;
        v.field = (static_cast<std::uint32_t>(x.bits.se & 0x8000) << 16) +
                  static_cast<std::uint32_t>(x.bits.se & 0x7FFF) - window_base;
        if ((v.field & off_window) != 0) [[unlikely]]
            spoil();
        if ((v.sig & softext_detail::integer_bit) == 0) [[unlikely]]
            spoil();
    }
    // A single or double x in the short way's form, straight from its
    // bits, the computation spoiled unless x is normal: the leading bit
    // made explicit, the exponent rebiased.  (Every normal single or
    // double lies in the window.)
    [[gnu::always_inline]] explicit softext_fast(float x)
        : softext_fast(
              from_binary<softext_detail::single_format>(std::bit_cast<std::uint32_t>(x))) {}
    [[gnu::always_inline]] explicit softext_fast(double x)
        : softext_fast(
              from_binary<softext_detail::double_format>(std::bit_cast<std::uint64_t>(x))) {}
    softext_fast() = default;

    // The value's bits.
    [[gnu::always_inline]] softext_bits bits() const {
        using namespace softext_fast_detail;
        return {v.sig, static_cast<std::uint16_t>(((v.field >> 16) & 0x8000) |
                                                  ((v.field + window_base) & 0x7FFF))};
    }

    softext_fast_detail::value v;

private:
    template <softext_detail::binary_format format, class Bits>
    [[gnu::always_inline]] static softext_fast from_binary(Bits bits) {
        using namespace softext_fast_detail;
        constexpr int frac_bits = format.fraction_bits();
        constexpr int sign_shift = frac_bits + format.exponent_bits;
        const auto e = static_cast<std::uint32_t>(bits >> frac_bits) &
                       static_cast<std::uint32_t>(format.all_ones());
        if (e - 1 >= static_cast<std::uint32_t>(format.all_ones() - 1)) [[unlikely]]
            spoil();  // a zero, a denormal, an infinity or a NaN
        softext_fast r;
        r.v.sig =
            (static_cast<std::uint64_t>(bits) << (63 - frac_bits)) | softext_detail::integer_bit;
        r.v.field = (static_cast<std::uint32_t>(bits >> sign_shift) << 31) +
                    (e + static_cast<std::uint32_t>(softext_bias - format.bias()) - window_base);
        return r;
    }
};

[[gnu::always_inline]] inline softext_fast operator+(softext_fast a, softext_fast b) {
    softext_fast r;
    r.v = softext_fast_detail::sum(a.v, b.v, 0);
    return r;
}
[[gnu::always_inline]] inline softext_fast operator-(softext_fast a, softext_fast b) {
    softext_fast r;
    r.v = softext_fast_detail::sum(a.v, b.v, softext_fast_detail::sign_bit);
    return r;
}
[[gnu::always_inline]] inline softext_fast operator*(softext_fast a, softext_fast b) {
    softext_fast r;
    r.v = softext_fast_detail::product(a.v, b.v);
    return r;
}

// x rounded to single when it stays normal there; otherwise the
// computation is spoiled.
// The significand's top 24 bits are rounded to nearest even by the 40
// below them, the leading bit added to the exponent field less one, so
// that a carry of the rounding goes on into the exponent.
[[gnu::always_inline]] inline float to_single(softext_fast x) {
    using namespace softext_fast_detail;
    constexpr auto single = softext_detail::single_format;
    constexpr int drop = 64 - single.precision;
    constexpr std::uint32_t infinity = 0x7F800000u;
    // The single biased exponent less one, wrapped above 253 when not
    // normal there.
    const std::uint32_t e =
        (x.v.field & ~sign_bit) +
        static_cast<std::uint32_t>(window_base - softext_bias + single.bias() - 1);
    const std::uint64_t kept = x.v.sig >> drop, rest = x.v.sig << (64 - drop);
    std::uint64_t ignored;
    const std::uint32_t up =
        __builtin_add_overflow(rest, (softext_detail::integer_bit - 1) + (kept & 1), &ignored) ? 1
                                                                                               : 0;
    const std::uint32_t magnitude =
        (e << single.fraction_bits()) + static_cast<std::uint32_t>(kept) + up;
    if (e >= static_cast<std::uint32_t>(single.all_ones() - 1) || magnitude >= infinity)
        [[unlikely]]
        spoil();
    return std::bit_cast<float>((x.v.field & sign_bit) | magnitude);
}

// whole(args...) computed the short way by fast(args...), or by whole
// itself when that is spoiled: the same bits either way.  The result is
// softext for a softext_fast one.
[[gnu::always_inline]] inline softext softext_unwrapped(softext_fast x) { return {x.bits()}; }
[[gnu::always_inline]] inline float softext_unwrapped(float x) { return x; }

namespace softext_fast_detail {

// whole(args...) in a function of its own, out of the way of the short
// way's registers.
template <auto whole, class... Args>
[[gnu::noinline, gnu::cold]] auto computed_again(Args... args) {
    return whole(args...);
}

}  // namespace softext_fast_detail

template <auto fast, auto whole, class... Args>
[[gnu::always_inline]] inline auto softext_speculated(Args... args) {
    softext_fast_detail::spoiled = false;
    const auto r = softext_unwrapped(fast(args...));
    if (!softext_fast_detail::spoiled) [[likely]]
        return r;
    return softext_fast_detail::computed_again<whole>(args...);
}

namespace softext_fast_detail {

// computation of the singles args widened to softext, in a function of its
// own, out of the way of the short way's registers.
template <class Computation, class... Singles>
[[gnu::noinline, gnu::cold]] auto computed_whole(Singles... args) {
    return Computation{}(widen(args)...);
}

}  // namespace softext_fast_detail

// computation, a function of softext or softext_fast values, of the singles
// args: computed the short way, or by the whole operations when that is
// spoiled, the same bits either way.  The result is softext for a
// softext_fast one.
template <class Computation, class... Singles>
[[gnu::always_inline]] inline auto softext_speculated(Computation computation, Singles... args) {
    softext_fast_detail::spoiled = false;
    const auto r = softext_unwrapped(computation(softext_fast(args)...));
    if (!softext_fast_detail::spoiled) [[likely]]
        return r;
    return softext_fast_detail::computed_whole<Computation>(args...);
}
