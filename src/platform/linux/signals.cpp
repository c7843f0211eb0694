// The signals during the key wait on Linux: every catchable signal whose
// default action ends the program (all but SIGFPE, fpenv.cpp's) puts the
// terminal back and then ends the program as the default would; SIGTSTP,
// SIGTTIN and SIGTTOU put it back while stopped, and SIGCONT (after those,
// or after SIGSTOP, which no program can catch) has the wait take its
// modes back in the foreground (tty.h).  Signals the program was started
// with ignored stay ignored.
#include "platform/signals.h"

#include "platform/linux/tty.h"
#include "platform/run_end.h"
#include "platform/terminal.h"

#include <cerrno>
#include <csignal>

namespace {

// The signals whose default action ends the program, by core dump or not.
// SIGKILL cannot be caught; SIGFPE has its own handler, which tells a
// computed fault from a signal sent by a process.
constexpr int ending_signals[] = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,
    SIGSEGV, SIGUSR1,   SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM, SIGXCPU,
    SIGXFSZ, SIGVTALRM, SIGPROF, SIGSTKFLT, SIGIO,   SIGPWR,  SIGSYS,
};

// The signals that stop the program: from the keyboard or kill, and those
// a job that reads or sets its terminal from the background receives.
constexpr int stop_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

struct sigaction before[NSIG];
bool caught[NSIG];

// The answer may still wait in standard output's buffer (a file or a pipe):
// it goes out before the program dies.
void on_ending(int sig) {
    terminal_restore();
    before_ending_signal();
    resend_with_default_action(sig);
}

// A stop puts back the terminal's modes, if the program has them in the
// foreground, while it is stopped; continued, it sets the wait's again once
// it is the foreground (terminal_take_back).
void on_stop(int sig) {
    terminal_set_aside();
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(sig, &stop, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(sig);  // stops here until SIGCONT
    struct sigaction again {};
    again.sa_handler = on_stop;
    again.sa_flags = SA_RESTART;
    sigemptyset(&again.sa_mask);
    sigaction(sig, &again, nullptr);
    terminal_take_back();
}

// A stop that the program could not catch (SIGSTOP) leaves the wait's modes
// recorded as in force, while the shell has put back its own: the program
// sets them again once it is continued in the foreground.  A job continued
// in the background leaves the terminal to the foreground's; its first read
// stops it (SIGTTIN, on_stop) until it is brought back.
void on_continue(int) { terminal_take_back(); }

// Catches sig with handler unless the program was started with it ignored.
int catch_signal(int sig, void (*handler)(int)) {
    if (sigaction(sig, nullptr, &before[sig]) != 0) return errno;
    if (before[sig].sa_handler == SIG_IGN) return 0;
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(sig, &action, nullptr) != 0) return errno;
    caught[sig] = true;
    return 0;
}

}  // namespace

int catch_ending_signals() {
    for (const int sig : ending_signals)
        if (const int error = catch_signal(sig, on_ending)) return error;
    // The real-time signals end the program too.
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        if (const int error = catch_signal(sig, on_ending)) return error;
    for (const int sig : stop_signals)
        if (const int error = catch_signal(sig, on_stop)) return error;
    return catch_signal(SIGCONT, on_continue);
}

void release_ending_signals() {
    for (int sig = 1; sig < NSIG; ++sig) {
        if (!caught[sig]) continue;
        sigaction(sig, &before[sig], nullptr);
        caught[sig] = false;
    }
}

void resend_with_default_action(int sig) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(sig, &default_action, nullptr);
    raise(sig);  // blocked in the handler: delivered as it returns
}
