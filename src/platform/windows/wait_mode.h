// The console input mode of the key wait on Windows, made from the mode it
// found.
#pragma once

#include <windows.h>

// The found mode without line input, echo and Ctrl-C processing, so that a
// key comes at once, unseen, and Ctrl-C is the key 3; and without
// virtual-terminal input, which a program before this one may have left on
// and under which an arrow would arrive as the characters ESC [ A instead
// of one key.  Every other setting (mouse and window events, quick edit)
// stays as the console had it.
constexpr DWORD key_wait_mode(DWORD found) {
    return found & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                       ENABLE_PROCESSED_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
}
