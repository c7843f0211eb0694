// A line read from the console, told apart from the user's interrupt.  A
// console read in line mode comes back with nothing in two cases: Ctrl-Z
// typed at the start of a line, the end of the input; and Ctrl-C or
// Ctrl-Break typed during the line, which the console ends the read for,
// with ERROR_OPERATION_ABORTED or 0 bytes, while it delivers the event on a
// thread of its own, before or after.
#pragma once

#include "platform/windows/control_event.h"

#include <windows.h>

// One read of the console: ReadFile in the program, a stand-in in the tests.
struct console_read {
    bool ok;
    DWORD got;
    DWORD error;  // when not ok
};
using console_reader = console_read (*)(void* context);

// What the reads of a line came to: bytes (got of them), the end of the
// input, the user's interrupt, or a failure (with its error).
enum class line_end { bytes, input_ended, interrupted, failed };
struct line_read {
    line_end end;
    DWORD got;
    DWORD error;
};

// Reads with read until it gives bytes.  A read that comes back with
// nothing (0 bytes, aborted, or failed, as when the console window is
// closed) waits for a control event in events: one that came, or comes
// within control_event_wait_ms, makes it the interrupt.  Without one, 0
// bytes are the end of the input, an aborted read is read again (the
// program was started with Ctrl-C ignored, and the console has dropped the
// line), and a failure is the failure.
line_read read_console_line(console_reader read, void* context, control_record& events);
