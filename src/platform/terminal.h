// The console's modes for the key wait, and putting them back.  Each
// platform's terminal.cpp says how its console gets them.
#pragma once

// Records fd as the console of the key wait, with its modes of now; false
// when fd is no console.
bool terminal_save(int fd);

// From now until terminal_restore the key wait wants its modes on the
// recorded console: each key press is read as it comes, with no echo, no
// line editing, and no key of it taken as a signal or an interruption (so
// Ctrl-C is the key 3, and Enter 13).  Sets them now where the program may
// (a console that another job holds keeps its modes until the program has
// it again).  Returns 0 or the errno of the failure.
int terminal_raw();

// Drops everything typed or pasted at the recorded console that the
// program has not read; where input can arrive in pieces (a paste over a
// pseudo-terminal or a remote link), also what keeps arriving until the
// input has been quiet for a short time, within a bounded time in all: a
// paste of any size is dropped whole, and a held key or an endless stream
// still lets the run end.  The console's modes are the same afterwards.
// What is typed while another job holds the console is left to it.
// Async-signal-safe.
void terminal_drop_input();

// The pieces of one paste come closer together than this, in milliseconds;
// a person does not notice the wait after a single key press.
constexpr int paste_quiet_ms = 50;

// However long the input keeps coming, the dropping ends after this many
// milliseconds.
constexpr int longest_drop_ms = 1000;

// True from terminal_raw until terminal_restore: the key wait is on.
bool terminal_changed();

// The key wait is over: puts back the recorded modes if its own were set.
// Returns 0 or the errno of the failure.  Async-signal-safe.
int terminal_restore();
