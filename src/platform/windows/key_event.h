// One key from the Windows console's input events.  read_key (key.h) reads
// the events of the console behind its descriptor until one is a key.
#pragma once

#include "platform/key.h"

#include <windows.h>

// The code of the key that the event gives, or -1 for an event that is no
// key press: a release, or a modifier (Shift, Ctrl, Alt, the Windows keys,
// the lock keys) pressed alone.  A key without a character (an arrow, a
// function key, Home, ...) and an Alt chord give 0, as an extended key;
// a character gives its code page 866 code, 0 for one that code page 866
// lacks; Esc gives 27 with or without its character.  Ctrl with AltGr (right Alt with left Ctrl) is
// a character.  A character composed with Alt and the numeric keypad comes with the release of Alt,
// and gives its code.
int key_of_event(const KEY_EVENT_RECORD& event);
