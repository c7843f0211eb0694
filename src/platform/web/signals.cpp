// A page has no signals: nothing from outside ends or stops the program
// while it waits for a key, and no terminal's modes need putting back.
#include "platform/signals.h"

int catch_ending_signals() { return 0; }

void release_ending_signals() {}

void resend_with_default_action(int) {}
