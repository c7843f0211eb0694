// The fault report of the WebAssembly build of bench/deep_run.cpp, which
// has no console: a deep run raises no fault, and one would end it with
// its number.
#include "platform/run_end.h"

#include <cstdio>
#include <cstdlib>

void fp_fault(fp_exception exception) {
    std::fprintf(stderr, "floating-point fault %d\n", static_cast<int>(exception));
    std::exit(3);
}
