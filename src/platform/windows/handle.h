// The Win32 handle behind a C library descriptor, for the Windows units.
#pragma once

#include <io.h>
#include <windows.h>

// The handle of fd, or nullptr for a descriptor that is closed or that the
// program was started without (the C library gives those -1 or -2).
inline HANDLE handle_of(int fd) {
    const auto raw = _get_osfhandle(fd);
    if (raw == -1 || raw == -2 || raw == 0) return nullptr;
    return reinterpret_cast<HANDLE>(raw);
}
