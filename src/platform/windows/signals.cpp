// What ends the program from outside during the key wait, on Windows.  The
// wait has Ctrl-C processing off, so Ctrl-C is the key 3 and no event; what
// is left are the console's control events (Ctrl-Break, the console window
// closed, logoff, shutdown).  A handler for them puts the console's modes
// back and passes the event on, so that the system's default ends the
// program as it would have.  The C library's signals are only raised by the
// program itself; none of them arrives from outside.
#include "platform/signals.h"

#include "platform/terminal.h"

#include <cerrno>
#include <csignal>
#include <windows.h>

namespace {

BOOL WINAPI on_control(DWORD) {
    terminal_restore();
    return FALSE;  // not handled: the next handler, the default, ends the process
}

bool caught = false;

}  // namespace

int catch_ending_signals() {
    if (!SetConsoleCtrlHandler(on_control, TRUE)) return EINVAL;
    caught = true;
    return 0;
}

void release_ending_signals() {
    if (caught) SetConsoleCtrlHandler(on_control, FALSE);
    caught = false;
}

void resend_with_default_action(int sig) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
