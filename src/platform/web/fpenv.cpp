// The floating-point environment of the page: WebAssembly has no traps
// and its long double is not the x87 format, so the extended arithmetic is
// the software type, which reports its own faults through fp_fault.
#include "platform/fpenv.h"

// No unit to set up and no signal to catch.
void fp_establish() {}
