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
    const int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return;  // no controlling terminal
    const int screen = is_terminal(1) ? 1 : tty;
    const int error = write_all(screen, clear.data(), clear.size());
    close(tty);
    if (error != 0 && screen == 1) system_failure("cannot write standard output", error);
}
