// What the terminal unit (terminal.cpp, the one that holds termios) gives
// the other Linux units: whose the terminal is, its line editing, and the
// key wait's modes across a stop and a continue (signals.cpp).
//
// A job-control shell gives the terminal to one process group at a time,
// its foreground, and puts its own modes on it whenever it takes it back.
// A program that is not in the foreground never changes the terminal's
// modes; the key wait takes its own back once it is the foreground again.
#pragma once

// True when the program's process group is fd's foreground, or when fd is
// no controlling terminal of the program (no job control applies there),
// so that the program may set fd's modes and read it.  Async-signal-safe.
bool terminal_in_foreground(int fd);

// True when fd is a terminal whose own line editing is on (canonical
// mode): what is typed there reaches a reader a whole line at a time.
bool terminal_edits_lines(int fd);

// At a stop: puts back the recorded modes if the wait's are in force and
// the program is in the foreground; the wait still wants its own.  In the
// background the foreground job's modes are in force, and stay.
// Async-signal-safe.
void terminal_set_aside();

// At a continue: sets the key wait's modes again if it wants them and the
// program is in the foreground, taking as the modes to put back at its end
// those of the terminal now, unless the wait's are still in force (a stop
// that could not be caught).  Async-signal-safe.
void terminal_take_back();
