// The descriptor unit on Windows: the standard descriptors' Win32 handles,
// read and written with ReadFile and WriteFile, so that no byte is
// translated (the program writes its own CR LF and drops CR on input) and
// the fault report takes no lock of the C library.  A console shows the
// code page 866 bytes as their characters through WriteConsoleW, whatever
// the console's own code page.
#include "platform/fdio.h"

#include "platform/windows/console_line.h"
#include "platform/windows/control_event.h"
#include "platform/windows/handle.h"
#include "text/cp866.h"

#include <cerrno>

namespace {

bool is_console(HANDLE handle) {
    DWORD mode;
    return GetConsoleMode(handle, &mode) != 0;
}

// The errno that tells the failure as the program's messages name it.
int errno_of(DWORD error) {
    switch (error) {
        case ERROR_BROKEN_PIPE:
        case ERROR_PIPE_NOT_CONNECTED:
        case ERROR_NO_DATA: return EPIPE;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_INVALID_HANDLE:
        case ERROR_ACCESS_DENIED: return EBADF;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        default: return EIO;
    }
}

// One WriteFile or WriteConsoleW takes at most this many bytes.
constexpr std::size_t chunk = 1u << 14;

// The console gets the characters of the bytes, this many at a time.
constexpr std::size_t console_chunk = 1024;

int write_console(HANDLE console, const unsigned char* bytes, std::size_t count) {
    wchar_t text[console_chunk];
    while (count > 0) {
        const std::size_t take = count < console_chunk ? count : console_chunk;
        for (std::size_t k = 0; k < take; ++k)
            text[k] = static_cast<wchar_t>(cp866_unicode(bytes[k]));
        const wchar_t* next = text;
        DWORD left = static_cast<DWORD>(take);
        while (left > 0) {
            DWORD done = 0;
            if (!WriteConsoleW(console, next, left, &done, nullptr))
                return errno_of(GetLastError());
            next += done;
            left -= done;
        }
        bytes += take;
        count -= take;
    }
    return 0;
}

struct console_target {
    HANDLE console;
    void* buf;
    DWORD want;
};

console_read read_console_once(void* context) {
    const auto& target = *static_cast<const console_target*>(context);
    console_read r{false, 0, 0};
    r.ok = ReadFile(target.console, target.buf, target.want, &r.got, nullptr) != 0;
    if (!r.ok) r.error = GetLastError();
    return r;
}

// A line from the console; a Ctrl-C or Ctrl-Break that interrupts it ends
// the run as the event does, never as an end of the input.
long read_console(HANDLE console, void* buf, DWORD want) {
    watch_control_events();
    console_target target{console, buf, want};
    const line_read line = read_console_line(read_console_once, &target, program_control_events());
    switch (line.end) {
        case line_end::bytes: return static_cast<long>(line.got);
        case line_end::input_ended: return 0;
        case line_end::interrupted: end_as_control_event();
        case line_end::failed: break;
    }
    errno = errno_of(line.error);
    return -1;
}

}  // namespace

int write_all(int fd, const void* bytes, std::size_t count) {
    const HANDLE handle = handle_of(fd);
    if (handle == nullptr) return EBADF;
    const auto* next = static_cast<const unsigned char*>(bytes);
    if (is_console(handle)) return write_console(handle, next, count);
    while (count > 0) {
        const DWORD take = static_cast<DWORD>(count < chunk ? count : chunk);
        DWORD done = 0;
        if (!WriteFile(handle, next, take, &done, nullptr)) return errno_of(GetLastError());
        next += done;
        count -= done;
    }
    return 0;
}

long read_some(int fd, void* buf, std::size_t count) {
    const HANDLE handle = handle_of(fd);
    if (handle == nullptr) {
        errno = EBADF;
        return -1;
    }
    const DWORD want = static_cast<DWORD>(count < chunk ? count : chunk);
    if (is_console(handle)) return read_console(handle, buf, want);
    DWORD got = 0;
    if (ReadFile(handle, buf, want, &got, nullptr)) return static_cast<long>(got);
    const DWORD error = GetLastError();
    // A pipe whose writer has gone, or a file at its end: the input has ended.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    errno = errno_of(error);
    return -1;
}

bool wait_readable(int fd, int timeout_ms) {
    const HANDLE handle = handle_of(fd);
    if (handle == nullptr) return false;
    // A console is read in line mode: a read waits for a whole line, and
    // what is left of a line that a read cut short comes at once.  Its input
    // events (key releases, focus, the mouse) tell nothing of that rest, so a
    // console counts as readable; the one caller asks only when a read has
    // just been cut short.  A file is always readable.
    if (GetFileType(handle) != FILE_TYPE_PIPE) return true;
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        DWORD queued = 0;
        // A pipe without a writer is readable too: the read gives its end.
        if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &queued, nullptr) || queued > 0)
            return true;
        if (timeout_ms >= 0 && GetTickCount64() - start >= static_cast<ULONGLONG>(timeout_ms))
            return false;
        Sleep(1);
    }
}

bool is_terminal(int fd) {
    const HANDLE handle = handle_of(fd);
    return handle != nullptr && is_console(handle);
}

// The program opens no descriptor on Windows (the console's screen is
// reached by its handle), so none can take a closed standard descriptor's
// number; a closed one has no handle, and every transfer on it fails with
// EBADF.
void reserve_standard_descriptors() {}
