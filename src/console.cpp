#include "console.h"

#include "failure.h"
#include "fdio.h"
#include "key.h"
#include "signals.h"
#include "terminal.h"
#include "terminfo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int key_fd = 0;

// What clears the screen of the terminal named by TERM: its terminfo
// entry's sequence, nothing for a terminal without one (or "dumb", or TERM
// unset), and the ECMA-48 sequence for a type that terminfo does not know.
std::string clear_sequence() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return {};
    return terminfo_clear(term).value_or("\x1b[H\x1b[2J");
}

void check(int error, const char* what) {
    if (error != 0) system_failure(what, error);
}

int key_from_terminal() {
    check(catch_ending_signals(), "cannot catch signals during the key wait");
    check(terminal_raw(), "cannot set the terminal's modes");
    const int key = read_key(key_fd);
    // The key is one press: whatever else is queued (the rest of a paste)
    // is dropped, so that none of it reaches the next program.
    terminal_drop_input();
    const int restored = terminal_restore();
    release_ending_signals();
    check(restored, "cannot restore the terminal's modes");
    return key < 0 ? 0 : key;
}

int byte_from_stream() {
    unsigned char byte;
    const long got = read_some(key_fd, &byte, 1);
    if (got < 0) system_failure("cannot read standard input", errno);
    return got == 1 ? byte : 0;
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

int getch() {
    if (is_terminal(key_fd) && terminal_save(key_fd)) return key_from_terminal();
    return byte_from_stream();
}
