// The text console: clearing the screen and reading one key.
#pragma once

// Clears the screen and puts the cursor at the top-left corner, on the
// terminal itself: standard output when it is one, else the controlling
// terminal.  Nothing is sent without a controlling terminal, or when TERM is
// unset or "dumb", so a redirected output receives only the program's texts.
void clrscr();

// One key, straight from descriptor 0 and never from the input buffer.  On
// a terminal: no echo, no line editing, no signals, no carriage-return
// translation (Enter is 13, Ctrl-C is 3); a key sent as an escape sequence
// is an extended key and gives 0; a letter gives its code page 866 code.
// Otherwise the next byte of the descriptor, or 0 at its end.
int getch();
