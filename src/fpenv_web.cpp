// The floating-point environment of the page: WebAssembly has no traps
// and its long double is not the x87 format, so the extended arithmetic is
// the software type, which reports its own faults through fp_fault.
#include "fpenv.h"

#include <cstdlib>

// No unit to set up and no signal to catch.
void fp_establish() {}

// Ends the run at once; the page hears of the status (web/page.js).
__attribute__((weak)) void fp_exit(int status) { std::_Exit(status); }
