/*
 * Looks through the command line for switches before the dialogue starts. The program's main calls
 * answer_option first: true means that a text has gone to standard output and the run ends with
 * status 0, no number asked for. Otherwise passes_option decides whether the dialogue is given the
 * pass table. Neither scan keeps any state, and an argument that neither knows is passed over.
 */
#include "program/options.h"

#include "platform/fdio.h"
#include "platform/run_end.h"

#include <string_view>

namespace {

// Plain lines for the shell: not the dialogue's texts, so neither code page
// 866 nor carriage returns.
constexpr std::string_view usage =
    "Usage: 7-3 [--help | --version | --passes]\n"
    "Computes the integral from 0 to 1.346 of a fixed function by the\n"
    "right-rectangle rule, as the MS-DOS program 7-3 did, to the last digit.\n"
    "\n"
    "It clears the screen and asks, in Russian, for the starting number of\n"
    "subintervals n and for the precision; it doubles n after every pass until\n"
    "a pass's sum differs from the one before (from 0, for the first pass) by\n"
    "no more than the precision, writes the last sum and waits for one key.\n"
    "Both numbers may be typed on one line, or piped in:\n"
    "  printf '10 0.01\\n' | 7-3\n"
    "\n"
    "With --passes it also writes to standard error, as each pass ends, its\n"
    "count, its sum, that difference, and the sum's error against the true\n"
    "value of the integral, split into the rule's own error (the exact\n"
    "rectangle sum's) and the rounding's, under two lines that give the true\n"
    "value and the columns' names.\n"
    "\n"
    "Exit status: the code of the key (its code page 866 code for a letter,\n"
    "0 for an arrow or function key, 3 for Ctrl-C at the key wait); 3 also\n"
    "after a floating-point fault or a failure of standard input or output\n"
    "(or, with --passes, of standard error, after the answer and the key),\n"
    "which standard error reports where it can.  Ctrl-C while a number is\n"
    "asked for interrupts the program, as it does any command.\n"
    "\n"
    "The manual page 7-3(1) tells the rest.\n";

// Joined as adjacent literals while compiling, so SEVEN_THREE_VERSION must expand to a string
// literal.
constexpr std::string_view version = "7-3 " SEVEN_THREE_VERSION "\n";

// A nonzero result from write_all is the error code, which goes into the failure report.
void write_out(std::string_view text) {
    if (const int error = write_all(1, text.data(), text.size()))
        system_failure("cannot write standard output", error);
}

}  // namespace

// The first match wins: --version before --help writes only the version, and --passes --help
// writes the usage text and runs no passes.
bool answer_option(int argc, char** argv) {
    // Starts at 1 because argv[0] is the program's name.
    for (int k = 1; k < argc; ++k) {
        const std::string_view argument = argv[k];
        if (argument == "--help") {
            write_out(usage);
            return true;
        }
        if (argument == "--version") {
            write_out(version);
            return true;
        }
    }
    return false;
}

// Writes nothing itself, and the switch counts at any position after the name.
bool passes_option(int argc, char** argv) {
    for (int k = 1; k < argc; ++k)
        if (std::string_view(argv[k]) == "--passes") return true;
    return false;
}
