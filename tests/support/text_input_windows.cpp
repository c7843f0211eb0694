// The text in a temporary file that is deleted when its descriptor closes.
#include "text_input.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

HANDLE temporary_file() {
    wchar_t dir[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    // With 0 as its number, GetTempFileNameW picks an unused name and creates the file, so the
    // open below uses CREATE_ALWAYS to replace it.
    if (GetTempPathW(MAX_PATH + 1, dir) == 0 || GetTempFileNameW(dir, L"7-3", 0, name) == 0)
        return INVALID_HANDLE_VALUE;
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

}  // namespace

text_input::text_input(std::string_view text) : fd_(-1) {
    const HANDLE file = temporary_file();
    if (file == INVALID_HANDLE_VALUE) return;
    for (std::size_t done = 0; done < text.size();) {
        DWORD n = 0;
        const std::size_t left = text.size() - done;
        // WriteFile counts in a 32-bit DWORD, so longer texts go out in pieces of at most 1 MiB.
        const DWORD take = static_cast<DWORD>(left < (1u << 20) ? left : (1u << 20));
        if (!WriteFile(file, text.data() + done, take, &n, nullptr) || n == 0) break;
        done += n;
    }
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    // The descriptor takes over the handle: closing it closes the file too, which then deletes
    // itself.
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    stream.fd = fd_;
}

text_input::~text_input() {
    if (fd_ >= 0) _close(fd_);
}
