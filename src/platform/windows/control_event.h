// The console's control events (Ctrl-C, Ctrl-Break, the window closed,
// logoff, shutdown) as the program's reads see them.  The console ends a
// line read that Ctrl-C or Ctrl-Break interrupts (and Ctrl-Break ends a read
// of key events too) and delivers the event on a thread of its own, before
// or after the read comes back; the system's default handler then ends the
// program with status STATUS_CONTROL_C_EXIT.  A read that came back with
// nothing asks here whether such an event came, or comes soon, so that it
// never takes the interrupt for the end of the input.
#pragma once

#include <windows.h>

// Whether a control event has come: noted on the handler's thread, awaited
// on the reading one.
class control_record {
public:
    control_record();
    ~control_record();
    control_record(const control_record&) = delete;
    control_record& operator=(const control_record&) = delete;

    void note();

    // True once an event has been noted, waiting at most timeout_ms for one.
    bool came(DWORD timeout_ms);

private:
    HANDLE noted_;
};

// How long a read that came back with nothing waits for the event: the
// console sends it at once, but on a thread that the system must first
// start in the program.
constexpr DWORD control_event_wait_ms = 500;

// From now on every control event is noted in the program's record before
// the system's default handler ends the program; calls after the first do
// nothing.  The record cannot be kept when the system refuses the handler,
// and then no event is ever noted.
void watch_control_events();

// The program's record, which the handler set above notes.
control_record& program_control_events();

// Ends the run as a control event's default handler ends it: the console's
// modes put back, nothing flushed, status STATUS_CONTROL_C_EXIT.
[[noreturn]] void end_as_control_event();
