// The floating-point environment of the page: WebAssembly has no traps
// and its long double is not the x87 format, so the extended arithmetic is
// the software type, which reports its own faults through fp_fault.
#include "fpenv.h"

#include "fdio.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* texts[] = {
    "Domain", "Denormal", "Divide by 0", "Overflow",
    "Underflow", "Partial loss of precision", "Stack fault",
};

void write_text(const char* text) { write_all(2, text, std::strlen(text)); }

}  // namespace

// No unit to set up and no signal to catch.
void fp_establish() {}

void fp_fault(fp_exception e) {
    write_text("Floating point error: ");
    write_text(fp_exception_text(e));
    write_text(".\r\n");
    write_text("Abnormal program termination\r\n");
    fp_exit(3);
}

// Ends the run at once; the page hears of the status (web/page.js).
__attribute__((weak)) void fp_exit(int status) { std::_Exit(status); }

const char* fp_exception_text(fp_exception e) { return texts[e]; }

// No SIGFPE is ever raised here; the codes map as on Linux all the same.
fp_exception fp_exception_of_code(int si_code) {
    switch (si_code) {
        case FPE_FLTDIV:
        case FPE_INTDIV: return fp_divide_by_zero;
        case FPE_FLTOVF: return fp_overflow;
        case FPE_FLTUND: return fp_underflow;
        case FPE_FLTRES: return fp_inexact;
        default: return fp_invalid;
    }
}
