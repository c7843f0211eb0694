// The console in the page: the page's terminal.
#include "platform/console.h"

#include "platform/web/page.h"

// The ECMA-48 sequence that the page's terminal (xterm.js) clears by.
void clrscr() { page_write("\x1b[H\x1b[2J"); }
