// The terminal's modes for the key wait on Linux, through termios: one
// byte at a time, no echo, no signals from the keyboard, no flow control,
// no translation of carriage returns.
//
// The modes are changed only while the program is the terminal's
// foreground (tty.h).  Linux lets a background process change them while
// SIGTTOU is held off or ignored; nothing here relies on that: each change
// asks first whose the terminal is, and leaves SIGTTOU open meanwhile, so
// that a program sent to the background between the question and the
// change is stopped by the system instead, and changes them once it is
// continued in the foreground.
#include "platform/terminal.h"

#include "platform/fdio.h"
#include "platform/linux/clock.h"
#include "platform/linux/tty.h"

#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal and the modes to put back at the wait's end; whether the
// wait wants its own modes (from terminal_raw to terminal_restore), and
// whether they may be in force.  Read by signal handlers.
int terminal_fd = -1;
termios saved;
volatile std::sig_atomic_t wanted = 0;
volatile std::sig_atomic_t changed = 0;

termios raw_of(const termios& modes) {
    termios raw = modes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

// Sets modes on fd while the program is its foreground (else nothing);
// 0 or the errno of the failure.
int set_modes(int fd, const termios& modes) {
    sigset_t ttou, before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_UNBLOCK, &ttou, &before);
    int error = 0;
    while (terminal_in_foreground(fd) && tcsetattr(fd, TCSANOW, &modes) != 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return error;
}

// The wait's modes, while the program is in the foreground, made from the
// terminal's modes of now unless the wait's own are (or may be) in force
// already: in the background the modes in force are another job's.  The
// terminal counts as changed from before the call, so that a signal
// arriving during it still puts the modes back.
int set_raw() {
    if (!terminal_in_foreground(terminal_fd)) return 0;
    termios now;
    if (!changed && tcgetattr(terminal_fd, &now) == 0) saved = now;
    changed = 1;
    const int error = set_modes(terminal_fd, raw_of(saved));
    if (error != 0) changed = 0;
    return error;
}

// Drops what the terminal holds, and what follows until the input has been
// quiet for paste_quiet_ms, for at most longest_drop_ms in all.
void drop_until_quiet(int fd) {
    const timespec start = clock_now();
    for (;;) {
        tcflush(fd, TCIFLUSH);
        const long left = longest_drop_ms - milliseconds_since(start);
        if (left <= 0) return;
        if (!wait_readable(fd, left < paste_quiet_ms ? static_cast<int>(left) : paste_quiet_ms))
            return;
    }
}

// The same while the terminal's line editing may be on, which shows the
// input only a whole line at a time: in the wait's modes meanwhile, which
// show each piece of a paste as it comes, with every signal but SIGTTOU
// (set_modes) held off, so that none ends the program in them.
void drop_in_wait_modes(int fd) {
    sigset_t all, before;
    sigfillset(&all);
    sigdelset(&all, SIGTTOU);
    sigprocmask(SIG_BLOCK, &all, &before);
    termios now;
    if (tcgetattr(fd, &now) == 0 && set_modes(fd, raw_of(now)) == 0) {
        drop_until_quiet(fd);
        set_modes(fd, now);
    } else {
        tcflush(fd, TCIFLUSH);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

bool terminal_in_foreground(int fd) {
    const int saved_errno = errno;
    const pid_t group = tcgetpgrp(fd);
    const bool foreground = group < 0 ? errno == ENOTTY : group == getpgrp();
    errno = saved_errno;
    return foreground;
}

bool terminal_edits_lines(int fd) {
    termios modes;
    return tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ICANON) != 0;
}

bool terminal_save(int fd) {
    if (tcgetattr(fd, &saved) != 0) return false;
    terminal_fd = fd;
    return true;
}

int terminal_raw() {
    wanted = 1;
    return set_raw();
}

void terminal_drop_input() {
    // What is typed while another job has the terminal is that job's.
    if (!terminal_in_foreground(terminal_fd)) return;
    if (changed)
        drop_until_quiet(terminal_fd);
    else
        drop_in_wait_modes(terminal_fd);
}

bool terminal_changed() { return wanted != 0; }

// In the background the modes in force are the foreground job's, which
// stay (set_modes); the wait's own are then no longer in force either way.
void terminal_set_aside() {
    const int saved_errno = errno;
    if (changed) {
        set_modes(terminal_fd, saved);
        changed = 0;
    }
    errno = saved_errno;
}

void terminal_take_back() {
    const int saved_errno = errno;
    if (wanted) set_raw();
    errno = saved_errno;
}

// No signal is held off: once wanted is clear, no handler sets the wait's
// modes again.
int terminal_restore() {
    wanted = 0;
    if (!changed) return 0;
    const int saved_errno = errno;
    const int error = set_modes(terminal_fd, saved);
    changed = 0;
    errno = saved_errno;
    return error;
}
