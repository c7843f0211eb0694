#include "platform/windows/key_event.h"

#include "platform/windows/handle.h"
#include "text/cp866.h"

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

int code_of(wchar_t c) { return cp866_code(static_cast<char32_t>(c)); }

}  // namespace

int key_of_event(const KEY_EVENT_RECORD& event) {
    const wchar_t c = event.uChar.UnicodeChar;
    if (event.wVirtualKeyCode == VK_MENU && !event.bKeyDown && c != 0) return code_of(c);
    if (!event.bKeyDown || modifier(event.wVirtualKeyCode)) return -1;
    const DWORD state = event.dwControlKeyState;
    const bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
    const bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
    if (alt && !ctrl) return 0;
    // Esc is 27 whatever character comes with it: Windows sends 27, wine's
    // console on a terminal sends none.
    if (event.wVirtualKeyCode == VK_ESCAPE) return 27;
    if (c == 0) return 0;
    return code_of(c);
}

int read_key(int fd) {
    const HANDLE console = handle_of(fd);
    if (console == nullptr) return -1;
    for (;;) {
        INPUT_RECORD record;
        DWORD got = 0;
        if (!ReadConsoleInputW(console, &record, 1, &got) || got == 0) return -1;
        if (record.EventType != KEY_EVENT) continue;  // mouse, focus, window size, menu
        const int key = key_of_event(record.Event.KeyEvent);
        if (key >= 0) return key;
    }
}

// The console edits a line only while it is read: keys typed before the
// wait are still key events in its input, which read_key takes.
int read_typed_ahead_key(int) { return no_key_typed_ahead; }
