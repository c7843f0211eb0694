#include "platform/signals.h"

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

struct sigaction before[NSIG];
bool caught[NSIG];

void on_ending(int sig) {
    terminal_restore();
    resend_with_default_action(sig);
}

void on_stop(int sig) {
    const bool was_changed = terminal_changed();
    terminal_restore();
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
    if (was_changed) terminal_raw();
}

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
    return catch_signal(SIGTSTP, on_stop);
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
