// The console on Windows: its screen cleared through the console's own
// functions, and one key read from its input events.
#include "console.h"

#include "failure.h"
#include "fdio.h"
#include "handle_win.h"
#include "key.h"
#include "signals.h"
#include "terminal.h"

#include <cerrno>

namespace {

constexpr int key_fd = 0;

void check(int error, const char* what) {
    if (error != 0) system_failure(what, error);
}

int key_from_console() {
    check(catch_ending_signals(), "cannot catch the console's control events during the key wait");
    check(terminal_raw(), "cannot set the console's modes");
    const int key = read_key(key_fd);
    // The key is one press: whatever else is queued (the rest of a paste,
    // the key's release) is dropped, so that none of it reaches the next
    // program.
    terminal_drop_input();
    const int restored = terminal_restore();
    release_ending_signals();
    check(restored, "cannot restore the console's modes");
    return key < 0 ? 0 : key;
}

int byte_from_stream() {
    unsigned char byte;
    const long got = read_some(key_fd, &byte, 1);
    if (got < 0) system_failure("cannot read standard input", errno);
    return got == 1 ? byte : 0;
}

// The visible window of the screen buffer filled with blanks in the
// current colours, and the cursor at its top-left corner, as the DOS
// console's clrscr did; the scrollback above it stays.
void clear_window(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen, &info)) return;
    const SMALL_RECT window = info.srWindow;
    const DWORD width = static_cast<DWORD>(window.Right - window.Left + 1);
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
        const COORD start{window.Left, row};
        DWORD done;
        FillConsoleOutputCharacterW(screen, L' ', width, start, &done);
        FillConsoleOutputAttribute(screen, info.wAttributes, width, start, &done);
    }
    SetConsoleCursorPosition(screen, COORD{window.Left, window.Top});
}

}  // namespace

// The screen of standard output when it is a console, else the screen of
// the program's console; nothing without a console.  Redirected output
// never receives anything from it.
void clrscr() {
    if (is_terminal(1)) {
        clear_window(handle_of(1));
        return;
    }
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE) return;
    clear_window(screen);
    CloseHandle(screen);
}

int getch() {
    if (is_terminal(key_fd) && terminal_save(key_fd)) return key_from_console();
    return byte_from_stream();
}
