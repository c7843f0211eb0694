// The page's terminal has no modes to set: the key wait takes key presses
// from the page as they come, and the line editor is the program's own
// (platform/web/page.cpp).  So there is nothing to save, change or put back.
#include "platform/terminal.h"

bool terminal_save(int) { return false; }

int terminal_raw() { return 0; }

void terminal_drop_input() {}

bool terminal_changed() { return false; }

int terminal_restore() { return 0; }
