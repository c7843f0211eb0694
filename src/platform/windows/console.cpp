// The console on Windows: its screen cleared through the console's own
// functions.  Its keys come from the console's input events (platform/windows/key.cpp).
#include "platform/console.h"

#include "platform/fdio.h"
#include "platform/windows/handle.h"

namespace {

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
