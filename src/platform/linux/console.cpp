// Clearing the screen of a terminal on Linux: the sequence that the
// terminfo entry of TERM gives (none for a terminal without one, or
// "dumb", or TERM unset), sent to standard output when it is a terminal,
// else to the controlling terminal, so that a redirected output receives
// only the program's texts.
#include "platform/console.h"

#include "platform/fdio.h"
#include "platform/linux/terminfo.h"
#include "platform/run_end.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// What clears the screen of the terminal named by TERM: its terminfo
// entry's sequence, nothing for a terminal without one (or "dumb", or TERM
// unset), and the ECMA-48 sequence for a type that terminfo does not know.
std::string clear_sequence() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return {};
    return terminfo_clear(term).value_or("\x1b[H\x1b[2J");
}

}  // namespace

void clrscr() {
    const std::string clear = clear_sequence();
    if (clear.empty()) return;
    if (is_terminal(1)) {
        if (const int error = write_all(1, clear.data(), clear.size()))
            system_failure("cannot write standard output", error);
        return;
    }
    // Standard output redirected: the screen is the controlling terminal's.
    const int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return;  // none, or no descriptor left to open it on
    write_all(tty, clear.data(), clear.size());
    close(tty);
}
