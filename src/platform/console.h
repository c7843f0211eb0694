// The text console: clearing the screen.  The key wait is key_wait.h.
#pragma once

// Clears the screen of the console that the user sees and puts the cursor
// at its top-left corner, when the console can: on the console itself,
// even when standard output is redirected, so that a file or a pipe
// receives only the program's texts.  A console that cannot be cleared, or
// none, gets nothing, and the run goes on.
void clrscr();
