// One key from the Windows console's input events: which events are key
// presses, each press's code, and the sequences that make one key.
#include "platform/windows/key_event.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cerrno>
#include <initializer_list>
#include <vector>

namespace {

// One console event and the result expected of it. EachEventsCode checks the code field; codes_of
// never reads it, so in the sequences below its -1 is only a filler and the expected list decides.
struct key_case {
    const char* name;
    bool down;
    WORD virtual_key;
    // 0 where the event carries no character, as for arrows and bare modifiers. On a release of
    // Alt it is the composed character.
    wchar_t c;
    DWORD modifiers;
    // 0 is a key too, expected for arrows, Alt chords and characters that code page 866 lacks, so
    // an event that is no key needs a negative value.
    int code;  // -1: not a key
};

KEY_EVENT_RECORD event_of(const key_case& k) {
    // Zeroed first, so the scan code, which no case sets, stays 0 and the results rest on the
    // fields filled in below.
    KEY_EVENT_RECORD event{};
    event.bKeyDown = k.down;
    event.wRepeatCount = 1;
    event.wVirtualKeyCode = k.virtual_key;
    event.uChar.UnicodeChar = k.c;
    event.dwControlKeyState = k.modifiers;
    return event;
}

TEST(ConsoleKey, EachEventsCode) {
    // Letters are expected as their code page 866 bytes, not their Unicode values: ж is 0xA6,
    // hence 166, and Я is 0x9F, hence 159.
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
        {"release of Alt with a character", false, VK_MENU, L'д', 0, 164},
        {"release of a letter", false, 'Q', L'q', 0, -1},
        {"release of Alt alone", false, VK_MENU, 0, 0, -1},
        {"Shift alone", true, VK_SHIFT, 0, SHIFT_PRESSED, -1},
        {"Ctrl alone", true, VK_CONTROL, 0, LEFT_CTRL_PRESSED, -1},
        {"Alt alone", true, VK_MENU, 0, LEFT_ALT_PRESSED, -1},
        {"right Ctrl alone", true, VK_CONTROL, 0, RIGHT_CTRL_PRESSED | ENHANCED_KEY, -1},
        {"Windows key alone", true, VK_LWIN, 0, ENHANCED_KEY, -1},
        {"Caps Lock", true, VK_CAPITAL, 0, CAPSLOCK_ON, -1},
    };
    for (const auto& k : cases) {
        // A fresh state for each case, so that an Alt press in one cannot change the reading of
        // the next.
        key_events state;
        EXPECT_EQ(key_of_event(event_of(k), state), k.code) << k.name;
    }
}

// The codes of a sequence of events, each -1 or a key, until the first key.
std::vector<int> codes_of(const std::vector<key_case>& events) {
    std::vector<int> codes;
    // One state for the whole sequence: Alt+0 and a bare Alt both end in a release with character
    // 0, yet the first must give 0 and the second -1, so the earlier events have to count.
    key_events state;
    for (const auto& k : events) {
        codes.push_back(key_of_event(event_of(k), state));
        // The test is >= 0, not > 0, because a key of code 0 also ends the sequence; events after
        // it are never passed on.
        if (codes.back() >= 0) break;
    }
    return codes;
}

// Alt held down, the keypad's keys pressed and released with it, then Alt
// released: the character the console composed comes with the release.
std::vector<key_case> alt_with_keypad(std::initializer_list<WORD> keys, wchar_t composed,
                                      DWORD lock = NUMLOCK_ON) {
    // Three keys make 1 + 3 * 2 + 1 = 8 events, so the expected list holds seven times -1 and then
    // the composed key.
    std::vector<key_case> events{{"Alt", true, VK_MENU, 0, LEFT_ALT_PRESSED | lock, -1}};
    for (const WORD key : keys) {
        // No ENHANCED_KEY here: with Num Lock off the keypad's 1 arrives as VK_END, and only the
        // missing flag tells it from the separate End key, which makes an Alt chord instead.
        events.push_back({"digit", true, key, 0, LEFT_ALT_PRESSED | lock, -1});
        events.push_back({"digit released", false, key, 0, LEFT_ALT_PRESSED | lock, -1});
    }
    // Alt is already up in this event, so its modifiers hold the lock state alone.
    events.push_back({"Alt released", false, VK_MENU, composed, lock, -1});
    return events;
}

TEST(ConsoleKey, AltWithTheKeypadComposesOneKey) {
    using codes = std::vector<int>;
    struct sequence {
        const char* name;
        std::vector<key_case> events;
        // Compared whole, so a key reported too early or too late fails as surely as a wrong code.
        codes expected;
    };
    const sequence cases[] = {
        {"Alt+1,6,6: small zhe",
         alt_with_keypad({VK_NUMPAD1, VK_NUMPAD6, VK_NUMPAD6}, L'ж'),
         {-1, -1, -1, -1, -1, -1, -1, 166}},
        {"Alt+1,6,4 with Num Lock off: small de",
         alt_with_keypad({VK_END, VK_RIGHT, VK_LEFT}, L'д', 0),
         {-1, -1, -1, -1, -1, -1, -1, 164}},
        {"Alt+0 composes the character 0", alt_with_keypad({VK_NUMPAD0}, 0), {-1, -1, -1, 0}},
        {"a pasted character that the keyboard lacks: Ї, 244",
         alt_with_keypad({VK_NUMPAD2, VK_NUMPAD4, VK_NUMPAD4}, L'Ї'),
         {-1, -1, -1, -1, -1, -1, -1, 244}},
        {"a composed character that code page 866 lacks",
         alt_with_keypad({VK_NUMPAD1}, L'€'),
         {-1, -1, -1, 0}},
        {"Alt and the separate End key is an Alt chord",
         {{"Alt", true, VK_MENU, 0, LEFT_ALT_PRESSED, -1},
          {"End", true, VK_END, 0, LEFT_ALT_PRESSED | ENHANCED_KEY, -1}},
         {-1, 0}},
        {"Alt+1, then a letter: an Alt chord",
         {{"Alt", true, VK_MENU, 0, LEFT_ALT_PRESSED, -1},
          {"1", true, VK_NUMPAD1, 0, LEFT_ALT_PRESSED, -1},
          {"x", true, 'X', L'x', LEFT_ALT_PRESSED, -1}},
         {-1, -1, 0}},
        {"Alt pressed and released alone, then a letter",
         {{"Alt", true, VK_MENU, 0, LEFT_ALT_PRESSED, -1},
          {"Alt released", false, VK_MENU, 0, 0, -1},
          {"q", true, 'Q', L'q', 0, -1}},
         {-1, -1, 'q'}},
        {"Ctrl+Alt with a keypad digit is no composition",
         {{"7", true, VK_NUMPAD7, L'7', LEFT_ALT_PRESSED | LEFT_CTRL_PRESSED, -1}},
         {'7'}},
    };
    for (const auto& c : cases) EXPECT_EQ(codes_of(c.events), c.expected) << c.name;
}

// A console read that fails at the key wait is a failed read, for the
// wait to report, and no key: here the handle is a pipe's, no console's.
TEST(ConsoleKey, AFailedReadIsNoKey) {
    int ends[2];
    // An assertion that stops the test, since without a pipe the handles in ends would be
    // uninitialised.
    ASSERT_EQ(_pipe(ends, 64, _O_BINARY), 0);
    // Cleared so that the EBADF checked below cannot be left over from an earlier call.
    errno = 0;
    // Nothing has been written and the write end is still open, so an ordinary read of the pipe
    // would block here; the call is expected to fail instead of waiting.
    EXPECT_EQ(read_key(ends[0]), key_read_failed);
    EXPECT_EQ(errno, EBADF);
    _close(ends[0]);
    _close(ends[1]);
}

}  // namespace
