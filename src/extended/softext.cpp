#include "extended/softext.h"

#include "platform/run_end.h"

#include <bit>

void softext_fault(unsigned flags) {
    // The flag bits are the status word's: the lowest one set is reported.
    fp_fault(static_cast<fp_exception>(std::countr_zero(flags & softext_unmasked)));
}

x87 softext_sum(x87 a, x87 b) { return softext_checked(x87_add, a, b); }
x87 softext_difference(x87 a, x87 b) { return softext_checked(x87_sub, a, b); }
x87 softext_product(x87 a, x87 b) { return softext_checked(x87_mul, a, b); }
x87 softext_from_float(float x) { return softext_checked(x87_from_float, x); }
x87 softext_from_double(double x) { return softext_checked(x87_from_double, x); }
float softext_to_single(x87 x) { return softext_checked(x87_to_float, x); }
double softext_to_double(x87 x) { return softext_checked(x87_to_double, x); }
