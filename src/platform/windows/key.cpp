#include "platform/windows/key_event.h"

#include "platform/windows/control_event.h"
#include "platform/windows/handle.h"
#include "text/cp866.h"

#include <cerrno>

namespace {

bool modifier(WORD key) {
    switch (key) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_LSHIFT:
        case VK_RSHIFT:
        case VK_LCONTROL:
        case VK_RCONTROL:
        case VK_LMENU:
        case VK_RMENU:
        case VK_LWIN:
        case VK_RWIN:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL: return true;
        default: return false;
    }
}

// A digit of the numeric keypad: with Num Lock on its own key code; with it
// off the code of the editing key it doubles as, without the flag of the
// separate editing keys.
bool keypad_digit(const KEY_EVENT_RECORD& event) {
    const WORD key = event.wVirtualKeyCode;
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return true;
    if (event.dwControlKeyState & ENHANCED_KEY) return false;
    switch (key) {
        case VK_INSERT:
        case VK_END:
        case VK_DOWN:
        case VK_NEXT:
        case VK_LEFT:
        case VK_CLEAR:
        case VK_RIGHT:
        case VK_HOME:
        case VK_UP:
        case VK_PRIOR: return true;
        default: return false;
    }
}

int code_of(wchar_t c) { return cp866_code(static_cast<char32_t>(c)); }

// The release of Alt: the character composed while it was held, if any.
int alt_released(wchar_t c, key_events& state) {
    const bool composed = state.composing;
    state.composing = false;
    if (c != 0) return code_of(c);
    return composed ? 0 : -1;
}

int key_pressed(const KEY_EVENT_RECORD& event, key_events& state) {
    const DWORD held = event.dwControlKeyState;
    const bool alt = (held & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
    const bool ctrl = (held & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
    if (alt && !ctrl && keypad_digit(event)) {
        state.composing = true;
        return -1;
    }
    state.composing = false;
    if (alt && !ctrl) return 0;
    // Esc is 27 whatever character comes with it: Windows sends 27, wine's
    // console on a terminal sends none.
    if (event.wVirtualKeyCode == VK_ESCAPE) return 27;
    const wchar_t c = event.uChar.UnicodeChar;
    return c == 0 ? 0 : code_of(c);
}

}  // namespace

int key_of_event(const KEY_EVENT_RECORD& event, key_events& state) {
    const bool alt_key = event.wVirtualKeyCode == VK_MENU;
    if (alt_key && !event.bKeyDown) return alt_released(event.uChar.UnicodeChar, state);
    if (!event.bKeyDown || modifier(event.wVirtualKeyCode)) return -1;
    return key_pressed(event, state);
}

int read_key(int fd) {
    const HANDLE console = handle_of(fd);
    if (console == nullptr) {
        errno = EBADF;
        return key_read_failed;
    }
    key_events state;
    for (;;) {
        INPUT_RECORD record;
        DWORD got = 0;
        const bool read = ReadConsoleInputW(console, &record, 1, &got) != 0;
        if (!read || got == 0) {
            const DWORD error = GetLastError();
            // Ctrl-Break ends the read too, and its event comes on a thread
            // of its own, before or after: it is the event that ends the run.
            if (program_control_events().came(control_event_wait_ms)) end_as_control_event();
            if (read) return no_more_keys;
            // Any other failure of the read is one of standard input.
            errno = error == ERROR_INVALID_HANDLE ? EBADF : EIO;
            return key_read_failed;
        }
        if (record.EventType != KEY_EVENT) continue;  // mouse, focus, window size, menu
        const int key = key_of_event(record.Event.KeyEvent, state);
        if (key >= 0) return key;
    }
}

// The console edits a line only while it is read: keys typed before the
// wait are still key events in its input, which read_key takes.
int read_typed_ahead_key(int) { return no_key_typed_ahead; }
