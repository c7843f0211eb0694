// The extended type in software, for targets whose long double is not the
// x87 format: the same values, the same roundings and the same faults.
//
// Every operation rounds as the x87 unit does under the run's control word
// and raises its exceptions the same way: an invalid operation, a division
// by zero or an overflow ends the run with the fault report, the lowest
// status-word bit first; the other exceptions are masked.
#pragma once

#include "extended/softext_ops.h"

#include <bit>
#include <cstdint>

// The exceptions that end the run; the rest are masked.
constexpr unsigned softext_unmasked = softext_invalid | softext_divide_by_zero | softext_overflow;

// Ends the run with the fault report for the unmasked exception in flags
// with the lowest status-word bit.
[[noreturn, gnu::cold]] void softext_fault(unsigned flags);

// op(args..., flags), ending the run if it raised an unmasked exception.
template <class Op, class... Args>
[[gnu::always_inline]] inline auto softext_checked(Op op, Args... args) {
    unsigned flags = 0;
    const auto result = op(args..., flags);
    if (flags & softext_unmasked) [[unlikely]]
        softext_fault(flags);
    return result;
}

// The operations whole, with every kind of operand, out of line: what the
// inline fast paths below hand over to when their operands or result are
// not of the common kind.  Each is softext_checked over the operation of
// softext_ops.h that records its exceptions in a flags word (softext_add,
// softext_sub, softext_mul, softext_from_float, softext_from_double,
// softext_to_float, softext_to_double), and ends the run on an unmasked
// one: "checked" in a name says so.
[[gnu::noinline]] softext_bits softext_checked_sum(softext_bits a, softext_bits b);
[[gnu::noinline]] softext_bits softext_checked_difference(softext_bits a, softext_bits b);
[[gnu::noinline]] softext_bits softext_checked_product(softext_bits a, softext_bits b);
[[gnu::noinline]] softext_bits softext_checked_widen_single(float x);
[[gnu::noinline]] softext_bits softext_checked_widen_double(double x);
[[gnu::noinline]] float softext_checked_narrow_single(softext_bits x);
[[gnu::noinline]] double softext_checked_narrow_double(softext_bits x);

struct softext {
    softext_bits bits;
};

// Normal operands with a normal result, the loop's every operation, by
// the shortest way in line: such a result raises at most inexact, which is
// masked.  Anything else by the whole operation, out of line.
[[gnu::always_inline]] inline softext operator+(softext a, softext b) {
    softext_bits r;
    bool inexact;
    if (softext_detail::add_normal(a.bits, b.bits, false, r, inexact)) [[likely]]
        return {r};
    return {softext_checked_sum(a.bits, b.bits)};
}
[[gnu::always_inline]] inline softext operator-(softext a, softext b) {
    softext_bits r;
    bool inexact;
    if (softext_detail::add_normal(a.bits, b.bits, true, r, inexact)) [[likely]]
        return {r};
    return {softext_checked_difference(a.bits, b.bits)};
}
[[gnu::always_inline]] inline softext operator*(softext a, softext b) {
    softext_bits r;
    bool inexact;
    if (softext_detail::mul_normal(a.bits, b.bits, r, inexact)) [[likely]]
        return {r};
    return {softext_checked_product(a.bits, b.bits)};
}
[[gnu::always_inline]] inline softext operator/(softext a, softext b) {
    return {softext_checked(softext_div, a.bits, b.bits)};
}
[[gnu::always_inline]] inline bool operator>(softext a, softext b) {
    return softext_checked(softext_greater, a.bits, b.bits);
}

// The loop test's comparison and the fault-bearing values, as the x87
// path has them.  The software operations report their faults by a call
// that no optimiser can drop, so these need nothing more.
[[gnu::always_inline]] inline bool signalling_greater(softext a, softext b) { return a > b; }
[[gnu::always_inline]] inline softext kept(softext x) { return x; }

// Widenings: exact.  Narrowings: one rounding to nearest, straight from
// extended.  Normal values that stay normal in line, the rest out of line.
[[gnu::always_inline]] inline softext widen(float x) {
    softext_bits r;
    const auto bits = std::bit_cast<std::uint32_t>(x);
    if (softext_detail::from_binary_normal<softext_detail::single_format>(bits, r)) [[likely]]
        return {r};
    if ((bits << 1) == 0) return {softext_zero(bits != 0)};  // the loop's lower limit 0
    return {softext_checked_widen_single(x)};
}
[[gnu::always_inline]] constexpr softext widen(double x) {
    softext_bits r;
    if (softext_detail::from_binary_normal<softext_detail::double_format>(
            std::bit_cast<std::uint64_t>(x), r)) [[likely]]
        return {r};
    return {softext_checked_widen_double(x)};
}
[[gnu::always_inline]] inline softext widen(std::int16_t x) { return {softext_from_int16(x)}; }
[[gnu::always_inline]] inline float to_single(softext x) {
    std::uint32_t bits;
    bool inexact;
    if (softext_detail::to_binary_normal<softext_detail::single_format>(x.bits, bits, inexact))
        [[likely]]
        return std::bit_cast<float>(bits);
    return softext_checked_narrow_single(x.bits);
}
[[gnu::always_inline]] inline double to_double(softext x) {
    std::uint64_t bits;
    bool inexact;
    if (softext_detail::to_binary_normal<softext_detail::double_format>(x.bits, bits, inexact))
        [[likely]]
        return std::bit_cast<double>(bits);
    return softext_checked_narrow_double(x.bits);
}

// count * x rounded once to single.  The product, at most 15 + 24
// significant bits, is exact in double as it is in extended, so that the
// store from double is the one rounding; a result that is not finite, an
// operand that is not or an overflow, goes the whole way, which faults.
[[gnu::always_inline]] inline float product_to_single(std::int16_t count, float x) {
    const float r = static_cast<float>(static_cast<double>(count) * static_cast<double>(x));
    if ((std::bit_cast<std::uint32_t>(r) & 0x7F800000u) != 0x7F800000u) [[likely]]
        return r;
    return to_single(softext{softext_from_int16(count)} * widen(x));
}

// A double constant of the program widened when the program is compiled.
consteval softext ext_constant(double x) { return widen(x); }

// The value's fields.
inline softext_bits ext_bits(softext x) { return x.bits; }
inline softext ext_from_bits(softext_bits x) { return {x}; }
