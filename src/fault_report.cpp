// The fault report, the same on every platform: which text each
// exception has, and the two lines that end the run.
#include "fpenv.h"

#include "fdio.h"
#include "instream.h"
#include "terminal.h"

#include <cstring>

namespace {

// In the order of the x87 status-word bits.
constexpr const char* texts[] = {
    "Domain",      "Denormal", "Divide by 0", "Overflow", "Underflow", "Partial loss of precision",
    "Stack fault",
};

void write_text(const char* text) { write_all(2, text, std::strlen(text)); }

}  // namespace

const char* fp_exception_text(fp_exception e) { return texts[e]; }

void fp_fault(fp_exception e) {
    terminal_restore();
    in_drop_rest_of_line_at_end(std_in);
    write_text("Floating point error: ");
    write_text(fp_exception_text(e));
    write_text(".\r\n");
    write_text("Abnormal program termination\r\n");
    fp_exit(3);
}
