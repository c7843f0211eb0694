/*
 * Each wrapper here redoes one operation from its original operands after an inline path declines
 * them, and returns only if no unmasked exception was raised.
 */
#include "extended/softext.h"

#include "platform/run_end.h"

#include <bit>

// Needs an unmasked bit set, or the count would be 32. Overflow with inexact, 0x28, masks to 0x08
// and reports 3.
void softext_fault(unsigned flags) {
    // The flag bits are the status word's: the lowest one set is reported.
    fp_fault(static_cast<fp_exception>(std::countr_zero(flags & softext_unmasked)));
}

softext_bits softext_checked_sum(softext_bits a, softext_bits b) {
    return softext_checked(softext_add, a, b);
}
softext_bits softext_checked_difference(softext_bits a, softext_bits b) {
    return softext_checked(softext_sub, a, b);
}
softext_bits softext_checked_product(softext_bits a, softext_bits b) {
    return softext_checked(softext_mul, a, b);
}
softext_bits softext_checked_widen_single(float x) {
    return softext_checked(softext_from_float, x);
}
softext_bits softext_checked_widen_double(double x) {
    return softext_checked(softext_from_double, x);
}
// Overflow is judged by the narrower format: 2^128, ordinary in extended, ends the run here.
float softext_checked_narrow_single(softext_bits x) { return softext_checked(softext_to_float, x); }
double softext_checked_narrow_double(softext_bits x) {
    return softext_checked(softext_to_double, x);
}
