#include "platform/terminal.h"

#include "platform/fdio.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal and its modes from before the key wait, and whether the
// wait's own modes may be in force.  Read by signal handlers.
int terminal_fd = -1;
termios saved;
volatile std::sig_atomic_t changed = 0;

// The pieces of one paste come closer together than this; a person does
// not notice the wait after a single key press.  The rest of an escape
// sequence is no concern here: the key has been read whole.
constexpr int quiet_ms = 50;

// However long the input keeps coming, the dropping ends after this.
constexpr int longest_drop_ms = 1000;

long milliseconds_since(const timespec& start) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1'000'000L;
}

}  // namespace

bool terminal_save(int fd) {
    if (tcgetattr(fd, &saved) != 0) return false;
    terminal_fd = fd;
    return true;
}

int terminal_raw() {
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    changed = 1;
    if (tcsetattr(terminal_fd, TCSANOW, &raw) == 0) return 0;
    const int error = errno;
    changed = 0;
    return error;
}

void terminal_drop_input() {
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        tcflush(terminal_fd, TCIFLUSH);
        const long left = longest_drop_ms - milliseconds_since(start);
        if (left <= 0) return;
        if (!wait_readable(terminal_fd, left < quiet_ms ? static_cast<int>(left) : quiet_ms))
            return;
    }
}

bool terminal_changed() { return changed != 0; }

bool terminal_in_foreground() { return tcgetpgrp(terminal_fd) == getpgrp(); }

int terminal_restore() {
    if (!changed) return 0;
    const int saved_errno = errno;
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    int error = 0;
    while (tcsetattr(terminal_fd, TCSANOW, &saved) != 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
    }
    changed = 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = saved_errno;
    return error;
}
