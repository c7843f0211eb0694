// The key wait: one key from the console, without echo, read straight
// from the console and never from the input stream's buffer.
#pragma once

// One key, straight from descriptor 0 and never from the input buffer.  On
// a terminal: no echo, no line editing, no signals, no carriage-return
// translation (Enter is 13, Ctrl-C is 3); a key sent as an escape sequence
// is an extended key and gives 0; a letter gives its code page 866 code.
// Otherwise the next byte of the descriptor, or 0 at its end.
int getch();
