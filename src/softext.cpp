#include "softext.h"

#include "fpenv.h"

void softext_fault(unsigned flags) {
    // The unmasked exceptions, tried in the order of their status-word bits.
    if (flags & x87_invalid) fp_fault(fp_invalid);
    if (flags & x87_divide_by_zero) fp_fault(fp_divide_by_zero);
    fp_fault(fp_overflow);
}
