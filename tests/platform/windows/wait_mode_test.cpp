// The console input mode of the key wait, made from the mode it found.
#include "platform/windows/wait_mode.h"

#include <gtest/gtest.h>

namespace {

// Checks that key_wait_mode clears line input, echo, processed input and virtual-terminal input
// from the mode it is given, and passes the other listed bits through without setting any that
// were absent.
TEST(KeyWaitMode, TurnsOffWhatWouldChangeAKeyAndKeepsTheRest) {
    constexpr DWORD line_echo_processed =
        ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
    constexpr DWORD kept = ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_INSERT_MODE |
                           ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS | ENABLE_AUTO_POSITION;
    struct mode_case {
        const char* name;
        DWORD found;
        DWORD wait;
    };
    // In the first row the three low bits, 0x7, go: 0x1F7 becomes 0x1F0. The last row shows that
    // nothing is added to an empty mode.
    const mode_case cases[] = {
        {"cmd.exe's usual mode", 0x1F7, 0x1F0},
        {"virtual-terminal input left on by an earlier program",
         line_echo_processed | ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_EXTENDED_FLAGS,
         ENABLE_EXTENDED_FLAGS},
        {"every setting", line_echo_processed | ENABLE_VIRTUAL_TERMINAL_INPUT | kept, kept},
        {"nothing", 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(key_wait_mode(c.found), c.wait) << c.name;
}

}  // namespace
