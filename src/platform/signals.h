// Signals while the terminal is in the key wait's modes: whatever ends or
// stops the program from outside first puts the terminal back.
#pragma once

// From now on every catchable signal whose default action ends the program
// (all but SIGFPE, which the floating-point environment owns) puts the
// terminal back and then ends the program as the signal's default would; a
// stop from the keyboard or kill puts it back while stopped and sets the key
// wait's modes again on continuing.  Signals the program was started with
// ignored stay ignored.  Returns 0 or the errno of a failed sigaction.
int catch_ending_signals();

// Gives every signal caught above its earlier disposition.
void release_ending_signals();

// Within a handler of sig: gives sig its default action and sends it again,
// so that it ends the program as soon as the handler returns and the parent
// sees the signal as the cause.  Async-signal-safe.
void resend_with_default_action(int sig);
