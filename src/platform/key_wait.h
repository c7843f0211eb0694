// The key wait: one key press at the console, read straight from it and
// never from the input stream's buffer.
#pragma once

// One key press, from descriptor 0 and never from the input buffer.  When
// it is a console: without echo, and with no key taken as a signal or
// edited (Enter is 13, Ctrl-C is 3); an extended key gives 0, a letter its
// code page 866 code (key.h); a key typed before the wait began is the key;
// nothing else typed during the run is left for the next program.
// Otherwise the next byte of the descriptor, or 0 at its end.
int getch();
