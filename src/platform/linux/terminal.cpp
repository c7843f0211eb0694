#include "platform/terminal.h"

#include <cerrno>
#include <csignal>
#include <termios.h>

namespace {

// The terminal and its modes from before the key wait, and whether the
// wait's own modes may be in force.  Read by signal handlers.
int terminal_fd = -1;
termios saved;
volatile std::sig_atomic_t changed = 0;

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

void terminal_drop_input() { tcflush(terminal_fd, TCIFLUSH); }

bool terminal_changed() { return changed != 0; }

int terminal_restore() {
    if (!changed) return 0;
    const int saved_errno = errno;
    int error = 0;
    while (tcsetattr(terminal_fd, TCSANOW, &saved) != 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
    }
    changed = 0;
    errno = saved_errno;
    return error;
}
