#include "key.h"

#include "charset.h"

#include <cerrno>
#include <cwchar>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int esc = 0x1B;

// How long to wait for a byte that may follow an Esc: a terminal sends a
// sequence at once, a person never types that fast.
constexpr int lone_esc_ms = 40;

// How long to wait between the bytes of a sequence or a character that has
// begun: long enough for a slow serial or network link.
constexpr int within_key_ms = 500;

// The next byte, waiting at most timeout_ms (or forever when negative);
// -1 on time-out or end of input.
int next_byte(int fd, int timeout_ms) {
    for (;;) {
        if (timeout_ms >= 0) {
            pollfd ready{fd, POLLIN, 0};
            const int n = poll(&ready, 1, timeout_ms);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return -1;
        }
        unsigned char byte;
        const ssize_t got = read(fd, &byte, 1);
        if (got == 1) return byte;
        if (got < 0 && errno == EINTR) continue;
        return -1;
    }
}

// The rest of a control sequence after CSI (ESC [): parameter bytes
// 0x30-0x3F, intermediate bytes 0x20-0x2F, one final byte 0x40-0x7E.  The
// Linux console sends F1-F5 as ESC [ [ and a letter.
void skip_csi(int fd) {
    int c = next_byte(fd, within_key_ms);
    if (c == '[') {
        next_byte(fd, within_key_ms);
        return;
    }
    while (c >= 0x30 && c <= 0x3F) c = next_byte(fd, within_key_ms);
    while (c >= 0x20 && c <= 0x2F) c = next_byte(fd, within_key_ms);
}

// The rest of an SS3 sequence (ESC O): some terminals put parameters
// before its one final byte.
void skip_ss3(int fd) {
    int c = next_byte(fd, within_key_ms);
    while (c >= 0x30 && c <= 0x3F) c = next_byte(fd, within_key_ms);
}

// After an Esc: 27 when nothing follows soon, else the whole sequence is
// read and the key is extended.
int after_esc(int fd) {
    const int c = next_byte(fd, lone_esc_ms);
    if (c < 0) return esc;
    if (c == '[') skip_csi(fd);
    else if (c == 'O') skip_ss3(fd);
    return 0;  // also Alt with a key: Esc and that key's byte
}

// A byte of 128 or more begins a character of the locale's set; its
// further bytes are read until the character is whole.  When the locale
// cannot read it, the byte is taken as a code page 866 code.
int character(int fd, int first) {
    std::mbstate_t state{};
    for (int c = first;; c = next_byte(fd, within_key_ms)) {
        if (c < 0) return 0;
        const char byte = static_cast<char>(c);
        wchar_t wide;
        const std::size_t size = std::mbrtowc(&wide, &byte, 1, &state);
        if (size == static_cast<std::size_t>(-2)) continue;
        if (size == static_cast<std::size_t>(-1)) return c == first ? first : 0;
        return cp866_code(static_cast<char32_t>(wide));
    }
}

}  // namespace

int read_key(int fd) {
    const int c = next_byte(fd, -1);
    if (c < 0) return -1;
    if (c == esc) return after_esc(fd);
    if (c >= 0x80) return character(fd, c);
    return c;
}
