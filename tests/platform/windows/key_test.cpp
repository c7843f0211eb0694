// One key from the Windows console's input events: which events are key
// presses, and each press's code.
#include "platform/windows/key_event.h"

#include <gtest/gtest.h>

namespace {

struct key_case {
    const char* name;
    bool down;
    WORD virtual_key;
    wchar_t c;
    DWORD modifiers;
    int code;  // -1: not a key
};

KEY_EVENT_RECORD event_of(const key_case& k) {
    KEY_EVENT_RECORD event{};
    event.bKeyDown = k.down;
    event.wRepeatCount = 1;
    event.wVirtualKeyCode = k.virtual_key;
    event.uChar.UnicodeChar = k.c;
    event.dwControlKeyState = k.modifiers;
    return event;
}

TEST(ConsoleKey, EachEventsCode) {
    const key_case cases[] = {
        {"Enter", true, VK_RETURN, L'\r', 0, 13},
        {"Esc", true, VK_ESCAPE, 27, 0, 27},
        {"Esc without its character, as wine's console sends it", true, VK_ESCAPE, 0, 0, 27},
        {"Alt+Esc", true, VK_ESCAPE, 27, LEFT_ALT_PRESSED, 0},
        {"Backspace", true, VK_BACK, 8, 0, 8},
        {"q", true, 'Q', L'q', 0, 'q'},
        {"Shift+Q", true, 'Q', L'Q', SHIFT_PRESSED, 'Q'},
        {"Ctrl-C", true, 'C', 3, LEFT_CTRL_PRESSED, 3},
        {"Ctrl-Z", true, 'Z', 26, RIGHT_CTRL_PRESSED, 26},
        {"small zhe", true, 0xBA, L'ж', 0, 166},
        {"small de", true, 'L', L'д', 0, 164},
        {"capital ya", true, 'Z', L'Я', SHIFT_PRESSED, 159},
        {"small io", true, VK_OEM_3, L'ё', 0, 241},
        {"a character code page 866 lacks", true, 'E', L'€', 0, 0},
        {"left arrow", true, VK_LEFT, 0, ENHANCED_KEY, 0},
        {"F1", true, VK_F1, 0, 0, 0},
        {"Home", true, VK_HOME, 0, ENHANCED_KEY, 0},
        {"Alt+x", true, 'X', L'x', LEFT_ALT_PRESSED, 0},
        {"AltGr+q: @", true, 'Q', L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED, '@'},
        {"Alt+numpad 1,6,4 released: small de", false, VK_MENU, L'д', 0, 164},
        {"release of a letter", false, 'Q', L'q', 0, -1},
        {"release of Alt alone", false, VK_MENU, 0, 0, -1},
        {"Shift alone", true, VK_SHIFT, 0, SHIFT_PRESSED, -1},
        {"Ctrl alone", true, VK_CONTROL, 0, LEFT_CTRL_PRESSED, -1},
        {"Alt alone", true, VK_MENU, 0, LEFT_ALT_PRESSED, -1},
        {"right Ctrl alone", true, VK_CONTROL, 0, RIGHT_CTRL_PRESSED | ENHANCED_KEY, -1},
        {"Windows key alone", true, VK_LWIN, 0, ENHANCED_KEY, -1},
        {"Caps Lock", true, VK_CAPITAL, 0, CAPSLOCK_ON, -1},
    };
    for (const auto& k : cases) EXPECT_EQ(key_of_event(event_of(k)), k.code) << k.name;
}

}  // namespace
