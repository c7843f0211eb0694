// The text console: clearing the screen.  The key wait is key_wait.h.
#pragma once

// Clears the screen and puts the cursor at the top-left corner, on the
// terminal itself: standard output when it is one, else the controlling
// terminal.  Nothing is sent without a controlling terminal, or when TERM is
// unset or "dumb", so a redirected output receives only the program's texts.
void clrscr();
