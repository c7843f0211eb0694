// The console's input modes for the key wait on Windows, and putting them
// back.  The wait reads input events, so it needs only line input, echo and
// Ctrl-C processing off: Ctrl-C then arrives as the key 3 and ends nothing.
#include "platform/terminal.h"

#include "platform/windows/handle.h"

#include <atomic>
#include <cerrno>

namespace {

// The console and its input mode from before the key wait, and whether the
// wait's own mode may be in force.  Read by the console control handler,
// which runs on a thread of its own, and by the fault report.
HANDLE console = nullptr;
DWORD saved = 0;
std::atomic<bool> changed{false};

int errno_of_last_error() { return GetLastError() == ERROR_INVALID_HANDLE ? EBADF : EIO; }

}  // namespace

bool terminal_save(int fd) {
    const HANDLE handle = handle_of(fd);
    DWORD mode;
    if (handle == nullptr || !GetConsoleMode(handle, &mode)) return false;
    console = handle;
    saved = mode;
    return true;
}

int terminal_raw() {
    const DWORD raw =
        saved & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
    changed = true;
    if (SetConsoleMode(console, raw)) return 0;
    const int error = errno_of_last_error();
    changed = false;
    return error;
}

void terminal_drop_input() { FlushConsoleInputBuffer(console); }

bool terminal_changed() { return changed; }

int terminal_restore() {
    if (!changed.exchange(false)) return 0;
    return SetConsoleMode(console, saved) ? 0 : errno_of_last_error();
}
