// The fault report, the same on every platform: the trap of each
// platform's floating-point unit (src/fpenv.cpp, src/fpenv_win.cpp) and the
// software type hand it the exception.
#include "fpenv.h"

#include "fdio.h"
#include "terminal.h"

#include <cstring>

namespace {

constexpr const char* texts[] = {
    "Domain", "Denormal", "Divide by 0", "Overflow",
    "Underflow", "Partial loss of precision", "Stack fault",
};

void write_text(const char* text) { write_all(2, text, std::strlen(text)); }

}  // namespace

const char* fp_exception_text(fp_exception e) { return texts[e]; }

void fp_fault(fp_exception e) {
    terminal_restore();
    write_text("Floating point error: ");
    write_text(fp_exception_text(e));
    write_text(".\r\n");
    write_text("Abnormal program termination\r\n");
    fp_exit(3);
}
