// One key from the Windows console's input events.  read_key (key.h) reads
// the events of the console behind its descriptor until they make a key.
#pragma once

#include "platform/key.h"

#include <windows.h>

// What the events of one key carry from one to the next: whether keypad
// digits have been typed with Alt held, composing a character that comes
// with Alt's release.
struct key_events {
    bool composing = false;
};

// The code of the key that the event, after those before it, gives, or -1
// for an event that is no key press: a release, or a modifier (Shift, Ctrl,
// Alt, the Windows keys, the lock keys) pressed alone.  A key without a
// character (an arrow, a function key, Home, ...) and an Alt chord give 0,
// as an extended key; a character gives its code page 866 code, 0 for one
// that code page 866 lacks; Esc gives 27 with or without its character.
// Ctrl with AltGr (right Alt with left Ctrl) is a character.  The digits of
// the numeric keypad typed with Alt held are no keys: the character they
// compose (and the one that a console paste sends the same way) comes with
// the release of Alt and gives its code, 0 when it has none.
int key_of_event(const KEY_EVENT_RECORD& event, key_events& state);
