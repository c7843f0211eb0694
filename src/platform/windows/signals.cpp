// What ends the program from outside, on Windows: the console's control
// events (Ctrl-C and Ctrl-Break, the console window closed, logoff,
// shutdown).  From the first console read on, each is noted
// (control_event.h) before the system's default handler ends the program,
// so that a read that the event cut short knows it for the interrupt.  The
// key wait has Ctrl-C processing off, so Ctrl-C is the key 3 and no event
// there; a handler for the events that are left puts the console's modes
// back and writes what standard output still holds, and passes the event
// on.  The C library's signals are only raised by the program itself; none
// of them arrives from outside.
#include "platform/signals.h"

#include "platform/run_end.h"
#include "platform/terminal.h"
#include "platform/windows/control_event.h"

#include <cerrno>
#include <csignal>

namespace {

control_record events;

// The first handler set, so the last called: the key wait's handler has
// done its work when a read that waits for the note goes on.
BOOL WINAPI note_event(DWORD) {
    events.note();
    return FALSE;  // not handled: the next handler, the default, ends the process
}

// The key wait's, set on top while it lasts: the console as the program
// found it, and the answer out, before the event ends the program.
BOOL WINAPI on_control(DWORD) {
    terminal_restore();
    before_ending_signal();
    return FALSE;
}

bool watching = false;
bool caught = false;

}  // namespace

control_record::control_record() : noted_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

control_record::~control_record() {
    if (noted_ != nullptr) CloseHandle(noted_);
}

void control_record::note() {
    if (noted_ != nullptr) SetEvent(noted_);
}

bool control_record::came(DWORD timeout_ms) {
    return noted_ != nullptr && WaitForSingleObject(noted_, timeout_ms) == WAIT_OBJECT_0;
}

void watch_control_events() {
    if (!watching) watching = SetConsoleCtrlHandler(note_event, TRUE) != 0;
}

control_record& program_control_events() { return events; }

void end_as_control_event() {
    terminal_restore();
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

int catch_ending_signals() {
    watch_control_events();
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
