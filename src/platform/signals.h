// What ends or stops the program from outside during the key wait: the
// console's modes are put back first.  Each platform's signals.cpp catches
// what its system sends.
#pragma once

// From now on whatever would end the program from outside (but a
// floating-point signal, which the floating-point environment owns) puts
// the console's modes back and then ends the program as it would have
// ended; a stop puts them back while the program is stopped, and the key
// wait takes its own back once it goes on.  What the program was started
// with ignored stays ignored.  Returns 0 or the errno of the failure.
int catch_ending_signals();

// Gives everything caught above its earlier handling.
void release_ending_signals();

// Within a handler of sig: gives sig its default action and sends it again,
// so that it ends the program as soon as the handler returns and the parent
// sees the signal as the cause.  Async-signal-safe.
void resend_with_default_action(int sig);
