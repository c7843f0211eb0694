/*
 * Restores the terminal, then reports a system error and exits.
 */
#include "failure.h"

#include "fdio.h"
#include "fpenv.h"
#include "instream.h"
#include "terminal.h"

#include <cstring>
#include <string>

void system_failure(const char* what, int error) {
    terminal_restore();
    in_drop_rest_of_line_at_end(std_in);
    // The error passed in survives whatever the calls above do to errno.
    const std::string line = std::string("7-3: ") + what + ": " + std::strerror(error) + "\r\n";
    write_all(2, line.data(), line.size());
    fp_exit(3);
}
