// The key wait, the same on every console: a key typed ahead, or the
// console's modes for one key, every ending signal or event caught
// meanwhile, all else typed dropped after it; and the next byte instead
// when standard input is not a console.  The platform's key
// decoder (key.h) and its terminal and signal units do the rest.
#include "platform/key_wait.h"

#include "platform/fdio.h"
#include "platform/key.h"
#include "platform/run_end.h"
#include "platform/signals.h"
#include "platform/terminal.h"

#include <cerrno>

namespace {

constexpr int key_fd = 0;

void check(int error, const char* what) {
    if (error != 0) system_failure(what, error);
}

// A key typed ahead, which the console's line editing already holds, is
// the key; else the wait sets its modes and reads one.
int next_key() {
    const int typed_ahead = read_typed_ahead_key(key_fd);
    if (typed_ahead != no_key_typed_ahead) return typed_ahead;
    check(terminal_raw(), "cannot set the terminal's modes");
    return read_key(key_fd);
}

int key_from_terminal() {
    check(catch_ending_signals(), "cannot catch signals during the key wait");
    const int key = next_key();
    // A read that fails (the terminal hung up while SIGHUP is ignored) is
    // a failure of standard input, as at a question, and no key.  So is a
    // console that has no more input: a terminal gives that to a read begun
    // after it hung up, where a read under way fails with EIO.
    const int read_error = key == key_read_failed ? errno : key == no_more_keys ? EIO : 0;
    // The key is one press: whatever else is queued or comes right after
    // it (the rest of a paste, in as many pieces as it arrives; a key's
    // release) is dropped, so that none of it reaches the next program.
    // A terminal that has ended has nothing to drop.
    if (key >= 0) terminal_drop_input();
    const int restored = terminal_restore();
    release_ending_signals();
    check(read_error, "cannot read standard input");
    check(restored, "cannot restore the terminal's modes");
    return key;
}

int byte_from_stream() {
    unsigned char byte;
    const long got = read_some(key_fd, &byte, 1);
    if (got < 0) system_failure("cannot read standard input", errno);
    return got == 1 ? byte : 0;
}

}  // namespace

int getch() {
    if (is_terminal(key_fd) && terminal_save(key_fd)) return key_from_terminal();
    return byte_from_stream();
}
