// The extended type in software, for targets whose long double is not the
// x87 format: the same values, the same roundings and the same faults.
//
// Every operation rounds as the x87 unit does under the run's control word
// and raises its exceptions the same way: an invalid operation, a division
// by zero or an overflow ends the run with the fault report, the lowest
// status-word bit first; the other exceptions are masked.
#pragma once

#include "x87.h"

#include <cstdint>

// Ends the run with the fault report for the unmasked exception in flags
// with the lowest status-word bit.
[[noreturn, gnu::cold]] void softext_fault(unsigned flags);

// Ends the run with the fault report when flags hold an unmasked exception.
inline void softext_check(unsigned flags) {
    if (flags & (x87_invalid | x87_divide_by_zero | x87_overflow)) [[unlikely]]
        softext_fault(flags);
}

struct softext {
    x87 bits;
};

[[gnu::always_inline]] inline softext softext_apply(x87 (*op)(x87, x87, unsigned&), softext a, softext b) {
    unsigned flags = 0;
    const x87 r = op(a.bits, b.bits, flags);
    softext_check(flags);
    return {r};
}

[[gnu::always_inline]] inline softext operator+(softext a, softext b) { return softext_apply(x87_add, a, b); }
[[gnu::always_inline]] inline softext operator-(softext a, softext b) { return softext_apply(x87_sub, a, b); }
[[gnu::always_inline]] inline softext operator*(softext a, softext b) { return softext_apply(x87_mul, a, b); }
[[gnu::always_inline]] inline softext operator/(softext a, softext b) { return softext_apply(x87_div, a, b); }

[[gnu::always_inline]] inline bool operator>(softext a, softext b) {
    unsigned flags = 0;
    const bool r = x87_greater(a.bits, b.bits, flags);
    softext_check(flags);
    return r;
}

[[gnu::always_inline]] inline softext widen(float x) {
    unsigned flags = 0;
    const x87 r = x87_from_float(x, flags);
    softext_check(flags);
    return {r};
}
[[gnu::always_inline]] inline softext widen(double x) {
    unsigned flags = 0;
    const x87 r = x87_from_double(x, flags);
    softext_check(flags);
    return {r};
}
[[gnu::always_inline]] inline softext widen(std::int16_t x) { return {x87_from_int16(x)}; }

[[gnu::always_inline]] inline float to_single(softext x) {
    unsigned flags = 0;
    const float r = x87_to_float(x.bits, flags);
    softext_check(flags);
    return r;
}
[[gnu::always_inline]] inline double to_double(softext x) {
    unsigned flags = 0;
    const double r = x87_to_double(x.bits, flags);
    softext_check(flags);
    return r;
}

inline x87 to_x87(softext x) { return x.bits; }
[[gnu::always_inline]] inline softext from_x87(x87 x) { return {x}; }
