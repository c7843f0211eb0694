#include "extended/softext.h"

#include "platform/run_end.h"

#include <bit>

void softext_fault(unsigned flags) {
    // The flag bits are the status word's: the lowest one set is reported.
    fp_fault(static_cast<fp_exception>(std::countr_zero(flags & softext_unmasked)));
}
