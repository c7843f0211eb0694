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

// Drops whatever the terminal holds typed but not yet read, and on a
// terminal whose input can arrive in pieces (a paste over a pseudo-terminal
// or a remote link) all that follows it until the input has been quiet for
// a short time, within a bounded time in all: a paste of any size is
// dropped whole, and a held key or an endless stream still lets the wait
// end.
void terminal_drop_input();

// True while the key wait's modes are (or may be) in force.
bool terminal_changed();

// True when the program's process group is the recorded terminal's
// foreground, where it may set the terminal's modes.  Async-signal-safe.
bool terminal_in_foreground();

// Puts back the recorded modes if they were changed, with every signal held
// off meanwhile, so that none sets the wait's modes again in between.
// Returns 0 or the errno of the failure.  Async-signal-safe.
int terminal_restore();
