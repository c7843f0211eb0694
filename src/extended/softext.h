// The extended type in software, for targets whose long double is not the
// x87 format: the same values, the same roundings and the same faults.
//
// Every operation rounds as the x87 unit does under the run's control word
// and raises its exceptions the same way: an invalid operation, a division
// by zero or an overflow ends the run with the fault report, the lowest
// status-word bit first; the other exceptions are masked.
#pragma once

#include "extended/softext_ops.h"

#include <cstdint>

// The exceptions that end the run; the rest are masked.
constexpr unsigned softext_unmasked = x87_invalid | x87_divide_by_zero | x87_overflow;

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

// The software operations are many instructions each: a function of them
// is left to the compiler to inline or call, as a larger loop would cost
// more than the call saves.
#define EXT_LOOP_INLINE inline

struct softext {
    x87 bits;
};

[[gnu::always_inline]] inline softext operator+(softext a, softext b) {
    return {softext_checked(x87_add, a.bits, b.bits)};
}
[[gnu::always_inline]] inline softext operator-(softext a, softext b) {
    return {softext_checked(x87_sub, a.bits, b.bits)};
}
[[gnu::always_inline]] inline softext operator*(softext a, softext b) {
    return {softext_checked(x87_mul, a.bits, b.bits)};
}
[[gnu::always_inline]] inline softext operator/(softext a, softext b) {
    return {softext_checked(x87_div, a.bits, b.bits)};
}
[[gnu::always_inline]] inline bool operator>(softext a, softext b) {
    return softext_checked(x87_greater, a.bits, b.bits);
}

// The loop test's comparison and the fault-bearing values, as the x87
// path has them.  The software operations report their faults by a call
// that no optimiser can drop, so these need nothing more.
[[gnu::always_inline]] inline bool signalling_greater(softext a, softext b) { return a > b; }
[[gnu::always_inline]] inline softext kept(softext x) { return x; }

// Widenings: exact.  Narrowings: one rounding to nearest, straight from
// extended.
[[gnu::always_inline]] inline softext widen(float x) {
    return {softext_checked(x87_from_float, x)};
}
[[gnu::always_inline]] inline softext widen(double x) {
    return {softext_checked(x87_from_double, x)};
}
[[gnu::always_inline]] inline softext widen(std::int16_t x) { return {x87_from_int16(x)}; }
[[gnu::always_inline]] inline float to_single(softext x) {
    return softext_checked(x87_to_float, x.bits);
}
[[gnu::always_inline]] inline double to_double(softext x) {
    return softext_checked(x87_to_double, x.bits);
}

// The value's fields.
inline x87 to_x87(softext x) { return x.bits; }
inline softext from_x87(x87 x) { return {x}; }
