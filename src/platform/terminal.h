// The terminal's modes for the key wait, and putting them back.
#pragma once

// Records the modes of fd; false when fd is not a terminal.
bool terminal_save(int fd);

// Sets the key wait's modes on the recorded terminal: one byte at a time,
// no echo, no signals from the keyboard, no flow control, no translation of
// carriage returns.  The terminal counts as changed from before the call,
// so that a signal arriving during it still puts the modes back.  Returns
// 0 or the errno of the failure.
int terminal_raw();

// Drops whatever the terminal holds typed but not yet read.
void terminal_drop_input();

// True while the key wait's modes are (or may be) in force.
bool terminal_changed();

// Puts back the recorded modes if they were changed.  Returns 0 or the
// errno of the failure.  Async-signal-safe.
int terminal_restore();
