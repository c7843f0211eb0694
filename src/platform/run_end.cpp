// The end of a run that cannot go on, the same on every platform: the
// texts of the fault report, the two reports, and the end of the process.
#include "platform/run_end.h"

#include "platform/fdio.h"
#include "platform/terminal.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// In the order of the x87 status-word bits.
constexpr const char* texts[] = {
    "Domain",      "Denormal", "Divide by 0", "Overflow", "Underflow", "Partial loss of precision",
    "Stack fault",
};

void write_text(const char* text) { write_all(2, text, std::strlen(text)); }

void (*before_report)() = nullptr;
void (*before_signal)() = nullptr;

void take(void (*action)()) {
    if (action != nullptr) action();
}

// Before either report: the console's modes put back, and nothing typed or
// pasted at it during the run is left for the next program to read.
void leave_console() {
    terminal_restore();
    take(before_report);
    if (terminal_save(0)) terminal_drop_input();
}

}  // namespace

const char* fp_exception_text(fp_exception e) { return texts[e]; }

void set_before_report(void (*action)()) { before_report = action; }

void set_before_ending_signal(void (*action)()) { before_signal = action; }

void before_ending_signal() { take(before_signal); }

void fp_fault(fp_exception e) {
    leave_console();
    write_text("Floating point error: ");
    write_text(fp_exception_text(e));
    write_text(".\r\n");
    write_text("Abnormal program termination\r\n");
    end_run(3);
}

void system_failure(const char* what, int error) {
    leave_console();
    const std::string line = std::string("7-3: ") + what + ": " + std::strerror(error) + "\r\n";
    write_all(2, line.data(), line.size());
    end_run(3);
}

// _Exit ends the process at once: no exit handler, no flush.
__attribute__((weak)) void end_run(int status) { std::_Exit(status); }
