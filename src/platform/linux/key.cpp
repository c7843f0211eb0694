// The keys of a terminal on Linux: each key press arrives as the bytes
// that the terminal sends for it, a character in the locale's multibyte set
// (or in UTF-8, or as a code page 866 byte) and an extended key as an
// escape sequence, whose rest is awaited for ESCDELAY milliseconds.
#include "platform/key.h"

#include "platform/fdio.h"
#include "platform/linux/tty.h"
#include "text/cp866.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>

namespace {

// How long the rest of a key is awaited once its first byte has come, when
// ESCDELAY does not say: long enough for the bytes of one key to cross a
// slow remote link.  A lone Esc is known only when this time has passed.
constexpr int default_delay_ms = 500;

// Where the bytes of a key come from: the terminal, waited for delay_ms
// each after the first; or a line typed ahead (held), whose bytes are all
// the key can have.
struct key_input {
    int fd;
    int delay_ms;
    const unsigned char* held = nullptr;
    std::size_t held_count = 0;
    std::size_t next = 0;  // of held
};

// ESCDELAY as curses programs read it: a decimal number of milliseconds.
// Anything else leaves the default.
int key_delay_ms() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr) return default_delay_ms;
    const char* end = text + std::strlen(text);
    int ms = 0;
    const auto [stop, error] = std::from_chars(text, end, ms);
    if (error != std::errc{} || stop != end || ms < 0) return default_delay_ms;
    return ms;
}

// The next byte of fd, waiting at most timeout_ms for it; -1 on time-out,
// at end of input or on a read error: the key that has begun ends there.
int next_byte(int fd, int timeout_ms) {
    if (!wait_readable(fd, timeout_ms)) return -1;
    unsigned char byte;
    return read_some(fd, &byte, 1) == 1 ? byte : -1;
}

// The next byte of the key that has begun, waiting for it at most
// timeout_ms; a line typed ahead has all of its bytes already.
int byte_within(key_input& in, int timeout_ms) {
    if (in.held == nullptr) return next_byte(in.fd, timeout_ms);
    return in.next < in.held_count ? in.held[in.next++] : -1;
}

// A further byte of the key that has begun.
int further_byte(key_input& in) { return byte_within(in, in.delay_ms); }

// Reads what has already come after a key that could not be decoded: it
// arrived with the key and belongs to it.
void drain_queued(key_input& in) {
    while (byte_within(in, 0) >= 0) {
    }
}

// The bytes of one character, read only as the decoding asks for them: a
// character set tells byte by byte whether its character goes on.  Once a
// byte has failed to come in time, none is awaited again.
class character_bytes {
public:
    character_bytes(key_input& in, int first) : in_(in) {
        bytes_[0] = static_cast<unsigned char>(first);
    }

    // Byte i of the character; -1 when it did not come in time or would
    // make the character longer than any set's.
    int at(std::size_t i) {
        while (count_ <= i) {
            if (ended_ || count_ == bytes_.size()) return -1;
            const int c = further_byte(in_);
            if (c < 0) {
                ended_ = true;
                return -1;
            }
            bytes_[count_++] = static_cast<unsigned char>(c);
        }
        return bytes_[i];
    }

private:
    key_input& in_;
    std::array<unsigned char, MB_LEN_MAX> bytes_{};
    std::size_t count_ = 1;
    bool ended_ = false;
};

// The character in the locale's multibyte set; none when the locale does
// not read the bytes as one.
std::optional<char32_t> in_locale(character_bytes& bytes) {
    constexpr auto invalid = static_cast<std::size_t>(-1);
    constexpr auto incomplete = static_cast<std::size_t>(-2);
    std::mbstate_t state{};
    for (std::size_t i = 0;; ++i) {
        const int c = bytes.at(i);
        if (c < 0) return std::nullopt;
        const char byte = static_cast<char>(c);
        wchar_t wide;
        const std::size_t size = std::mbrtowc(&wide, &byte, 1, &state);
        if (size == incomplete) continue;
        if (size == invalid) return std::nullopt;
        return static_cast<char32_t>(wide);
    }
}

// What a UTF-8 lead byte says: how many bytes the character has, the
// lead's bits of it, and the range of the second byte (narrower after some
// leads, which rules out overlong forms, surrogates and codes past U+10FFFF).
struct utf8_lead {
    std::size_t length;
    char32_t bits;
    int second_min;
    int second_max;
};

std::optional<utf8_lead> utf8_lead_of(int lead) {
    const auto bits = [lead](int mask) { return static_cast<char32_t>(lead & mask); };
    if (lead >= 0xC2 && lead <= 0xDF) return utf8_lead{2, bits(0x1F), 0x80, 0xBF};
    if (lead == 0xE0) return utf8_lead{3, bits(0x0F), 0xA0, 0xBF};
    if (lead == 0xED) return utf8_lead{3, bits(0x0F), 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return utf8_lead{3, bits(0x0F), 0x80, 0xBF};
    if (lead == 0xF0) return utf8_lead{4, bits(0x07), 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return utf8_lead{4, bits(0x07), 0x80, 0xBF};
    if (lead == 0xF4) return utf8_lead{4, bits(0x07), 0x80, 0x8F};
    return std::nullopt;
}

// The character that the bytes spell as well-formed UTF-8, whatever the
// locale: the terminal's encoding need not be the locale's.
std::optional<char32_t> as_utf8(character_bytes& bytes) {
    const auto lead = utf8_lead_of(bytes.at(0));
    if (!lead) return std::nullopt;
    char32_t code = lead->bits;
    int min = lead->second_min;
    int max = lead->second_max;
    for (std::size_t i = 1; i < lead->length; ++i) {
        const int c = bytes.at(i);
        if (c < min || c > max) return std::nullopt;
        code = code << 6 | static_cast<char32_t>(c & 0x3F);
        min = 0x80;
        max = 0xBF;
    }
    return code;
}

// A key that begins with a byte of 128 or more is a character: its code
// page 866 code is the key's.  Bytes that neither the locale nor UTF-8
// read are code page 866 itself, the DOS console's set.
int character(key_input& in, int first) {
    character_bytes bytes(in, first);
    if (const auto c = in_locale(bytes)) return cp866_code(*c);
    if (const auto c = as_utf8(bytes)) return cp866_code(*c);
    drain_queued(in);
    return first;
}

bool is_parameter(int c) { return c >= 0x30 && c <= 0x3F; }
bool is_intermediate(int c) { return c >= 0x20 && c <= 0x2F; }

// The rest of a control sequence after CSI (ESC [): parameter bytes,
// intermediate bytes, and the final byte that ends it.  The Linux console
// sends F1-F5 as ESC [ [ and a letter.
void csi_rest(key_input& in) {
    int c = further_byte(in);
    if (c == '[') {
        further_byte(in);
        return;
    }
    while (is_parameter(c)) c = further_byte(in);
    while (is_intermediate(c)) c = further_byte(in);
    // c was the final byte, or one that breaks the grammar, or none came:
    // the sequence is over either way.
}

// The rest of an SS3 sequence (ESC O): its one final byte, which some
// terminals precede with parameters (ESC O 5 P).
void ss3_rest(key_input& in) {
    int c = further_byte(in);
    while (is_parameter(c)) c = further_byte(in);
}

// ESC ESC: some terminals send Alt with a key of its own sequence (Alt and
// an arrow as ESC ESC [ A) as an Esc before that sequence.
void alt_with_sequence(key_input& in) {
    const int c = further_byte(in);
    if (c == '[')
        csi_rest(in);
    else if (c == 'O')
        ss3_rest(in);
}

// What came right after the Esc that began a key: a control sequence, or
// the key that Alt was held with (an ASCII key is that one byte, read).
void escaped(key_input& in, int c) {
    if (c == '[')
        csi_rest(in);
    else if (c == 'O')
        ss3_rest(in);
    else if (c == esc)
        alt_with_sequence(in);
    else if (c >= 0x80)
        character(in, c);  // Alt with a non-ASCII letter
}

// After an Esc: 27 when nothing follows in time, else the whole sequence or
// chord is read and the key is extended.
int after_esc(key_input& in) {
    const int c = further_byte(in);
    if (c < 0) return esc;
    escaped(in, c);
    return 0;
}

// The key that begins with c.
int key_from(key_input& in, int c) {
    if (c == esc) return after_esc(in);
    if (c >= 0x80) return character(in, c);
    return c;
}

constexpr int enter = 13;
constexpr int ctrl_d = 4;

// A terminal that gives a read no byte, in the wait's modes or with no end
// of input typed, has hung up (SIGHUP ignored) before the read began; a
// read under way when it hangs up fails with EIO.  Either is the same
// failure of standard input, and no key.
int hung_up() {
    errno = EIO;
    return key_read_failed;
}

// The first line that the terminal's line editing holds, read; the key
// its bytes before the line's end make.  Past the first bytes of a long
// line no key goes on: the rest is dropped with all that is left.
int key_of_held_line(int fd) {
    unsigned char line[256];
    const long got = read_some(fd, line, sizeof line);
    if (got < 0) return key_read_failed;
    // An end of input that the terminal still gives, not one of a hang-up.
    if (got == 0) return terminal_edits_lines(fd) ? ctrl_d : hung_up();
    const auto count = static_cast<std::size_t>(got) - (line[got - 1] == '\n' ? 1 : 0);
    if (count == 0) return enter;
    key_input in{fd, 0, line, count, 1};
    return key_from(in, line[0]);
}

}  // namespace

int read_key(int fd) {
    key_input in{fd, key_delay_ms()};
    unsigned char first;
    const long got = read_some(fd, &first, 1);
    if (got < 0) return key_read_failed;
    if (got == 0) return no_more_keys;
    return key_from(in, first);
}

// A terminal whose line editing is on turns Enter into a line feed and
// keeps an end of input typed as no byte at all, as soon as they are
// typed; what it holds is taken as a line, before the wait's modes would
// turn it into other bytes.  A line not yet ended is still the bytes as
// typed, which read_key takes in the wait's modes.  A program in the
// background does not read: the line is the foreground job's.
int read_typed_ahead_key(int fd) {
    if (!terminal_edits_lines(fd) || !terminal_in_foreground(fd) || !wait_readable(fd, 0))
        return no_key_typed_ahead;
    return key_of_held_line(fd);
}
