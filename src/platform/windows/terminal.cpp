// The console's input modes for the key wait on Windows, and putting them
// back.  The wait reads input events, so it needs only line input, echo and
// Ctrl-C processing off: Ctrl-C then arrives as the key 3 and ends nothing.
//
// The console control handler runs on a thread of its own while the main
// thread waits for the key, so the mode and the record of its change are
// made and read under one lock: the handler never finds the mode set and
// the record not yet, or the other way round.  Once the console has been
// put back it stays so: a handler that puts it back as the program ends is
// never undone by a wait that starts just after.
#include "platform/terminal.h"

#include "platform/windows/handle.h"
#include "platform/windows/wait_mode.h"

#include <cerrno>

namespace {

// The console and its input mode from before the key wait, whether the
// wait's own mode is in force, and whether the console has been put back
// for good; changed and put_back only under the lock.
HANDLE console = nullptr;
DWORD saved = 0;
bool changed = false;
bool put_back = false;
SRWLOCK lock = SRWLOCK_INIT;

int errno_of_last_error() { return GetLastError() == ERROR_INVALID_HANDLE ? EBADF : EIO; }

class locked {
public:
    locked() { AcquireSRWLockExclusive(&lock); }
    ~locked() { ReleaseSRWLockExclusive(&lock); }
    locked(const locked&) = delete;
    locked& operator=(const locked&) = delete;
};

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
    const locked hold;
    if (put_back) return 0;  // a control event is ending the program
    if (!SetConsoleMode(console, key_wait_mode(saved))) return errno_of_last_error();
    changed = true;
    return 0;
}

// The console's input handle is signalled while it holds input events, so
// each wait for the next piece of a paste is a wait on it.
void terminal_drop_input() {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        FlushConsoleInputBuffer(console);
        const ULONGLONG spent = GetTickCount64() - start;
        if (spent >= longest_drop_ms) return;
        const ULONGLONG left = longest_drop_ms - spent;
        const DWORD wait = left < paste_quiet_ms ? static_cast<DWORD>(left) : paste_quiet_ms;
        if (WaitForSingleObject(console, wait) != WAIT_OBJECT_0) return;
    }
}

bool terminal_changed() {
    const locked hold;
    return changed;
}

int terminal_restore() {
    const locked hold;
    put_back = true;
    if (!changed) return 0;
    changed = false;
    return SetConsoleMode(console, saved) ? 0 : errno_of_last_error();
}
