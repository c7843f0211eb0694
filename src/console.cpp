#include "console.h"

#include "key.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int key_fd = 0;

// The terminal's settings from before the key wait, and whether the wait's
// own settings are in force.  Read by signal handlers.
termios saved;
volatile std::sig_atomic_t raw_active = 0;

void write_all(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t done = write(fd, bytes, count);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return;
        bytes += done;
        count -= static_cast<std::size_t>(done);
    }
}

bool terminal_can_clear() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

// The key wait's settings: one byte at a time, no echo, no signals from
// the keyboard, no flow control, no translation of carriage returns.
void enter_raw() {
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(key_fd, TCSANOW, &raw);
    raw_active = 1;
}

// The signals that end or stop the program from outside while it waits.
constexpr int ending_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

struct sigaction before[NSIG];

// An ending signal: the terminal is put back, then the signal's default
// action ends the program, so that its parent sees the right status.
void on_ending(int sig) {
    console_restore();
    signal(sig, SIG_DFL);
    raise(sig);  // delivered as the handler returns
}

// A stop from outside: the terminal is put back while the program is
// stopped, and the key wait's settings return when it continues.
void on_stop(int) {
    const int was_raw = raw_active;
    console_restore();
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    struct sigaction again{};
    again.sa_handler = on_stop;
    again.sa_flags = SA_RESTART;
    sigemptyset(&again.sa_mask);
    sigaction(SIGTSTP, &again, nullptr);
    if (was_raw) enter_raw();
}

// Catches sig with handler unless the program was started with it ignored.
void catch_signal(int sig, void (*handler)(int)) {
    sigaction(sig, nullptr, &before[sig]);
    if (before[sig].sa_handler == SIG_IGN) return;
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

void catch_signals() {
    for (const int sig : ending_signals) catch_signal(sig, on_ending);
    catch_signal(SIGTSTP, on_stop);
}

void release_signals() {
    for (const int sig : ending_signals) sigaction(sig, &before[sig], nullptr);
    sigaction(SIGTSTP, &before[SIGTSTP], nullptr);
}

int key_from_terminal() {
    catch_signals();
    enter_raw();
    const int key = read_key(key_fd);
    console_restore();
    release_signals();
    return key < 0 ? 0 : key;
}

int byte_from_stream() {
    unsigned char byte;
    ssize_t got;
    do {
        got = read(key_fd, &byte, 1);
    } while (got < 0 && errno == EINTR);
    return got == 1 ? byte : 0;
}

}  // namespace

void clrscr() {
    if (!terminal_can_clear()) return;
    const int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return;  // no controlling terminal
    static constexpr char clear[] = "\x1b[H\x1b[2J";
    write_all(isatty(1) ? 1 : tty, clear, sizeof clear - 1);
    close(tty);
}

int getch() {
    if (isatty(key_fd) && tcgetattr(key_fd, &saved) == 0) return key_from_terminal();
    return byte_from_stream();
}

void console_restore() {
    if (!raw_active) return;
    tcsetattr(key_fd, TCSANOW, &saved);
    raw_active = 0;
}
