// Decoding one key press from the console, with its modes for the key wait
// in force (terminal.h).  Each platform's key.cpp says what its console
// sends for each key.
#pragma once

// What the readers below give instead of a key: the console has no more
// input (it has been closed); it holds no key typed ahead; its read failed
// (a terminal hung up), errno saying why.
constexpr int no_more_keys = -1;
constexpr int no_key_typed_ahead = -2;
constexpr int key_read_failed = -3;

// Reads every part of one key press from fd and gives its code: an ASCII
// key as its code; a character as its code page 866 code, 0 when code page
// 866 lacks it; an extended key (an arrow, a function key, an Alt chord) as
// 0; Esc as 27.  A key that arrives in parts is awaited whole.  Waits for
// the key however fd was left (blocking or not).  Returns no_more_keys
// when fd has no more input (a terminal: it has hung up), key_read_failed
// when its read fails.
int read_key(int fd);

// The key that the console's own line editing already holds, typed before
// the key wait began and not yet read, with the console's modes still as
// they were: the same code as read_key gives for it, Enter (13) for a line
// that is only its end, Ctrl-D (4) for an end of input typed, no_more_keys
// when the console has ended, key_read_failed when its read fails;
// no_key_typed_ahead when it holds none, or
// keeps what is typed ahead for read_key.
int read_typed_ahead_key(int fd);
