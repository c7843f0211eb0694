/*
 * Turns UTF-8 text into the bytes the console takes: the locale's multibyte set if it has the
 * Russian letters, code page 866 otherwise. charset_setup makes that choice once and keeps it in
 * cp866_output; to_console_charset then decodes character by character and encodes each by the
 * choice. Before charset_setup has run, output is code page 866.
 */
#include "charset.h"

#include <climits>
#include <clocale>
#include <cwchar>

namespace {

bool cp866_output = true;

// Unicode of the code page 866 bytes 0x80 to 0xFF.
constexpr char16_t cp866_high[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Decodes one character of the program's own UTF-8 texts, which are
// well formed; advances pos past it.
char32_t next_utf8(std::string_view text, std::size_t& pos) {
    const unsigned char lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    // The lead byte gives the number of continuation bytes, and the mask keeps its payload bits:
    // E2 84 96 has two, starts from 2, then goes through 0x84 to 0x2116.
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra && pos < text.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    return c;
}

// Appends c in the locale's multibyte set; false when the set lacks it.
bool append_locale(std::string& out, char32_t c) {
    char bytes[MB_LEN_MAX];
    // A fresh state makes each conversion independent of the one before; on failure out is left
    // untouched, so the caller can still append a substitute.
    std::mbstate_t state{};
    const std::size_t size = std::wcrtomb(bytes, static_cast<wchar_t>(c), &state);
    if (size == static_cast<std::size_t>(-1)) return false;
    out.append(bytes, size);
    return true;
}

bool locale_has_cyrillic() {
    std::string scratch;
    for (char32_t c = 0x0410; c <= 0x044F; ++c)
        if (!append_locale(scratch, c)) return false;
    return append_locale(scratch, 0x0401) && append_locale(scratch, 0x0451);
}

}  // namespace

void charset_setup() {
    // Must precede the test below, since wcrtomb converts by the current LC_CTYPE. Other
    // categories, such as number formatting, stay as they were.
    std::setlocale(LC_CTYPE, "");
    cp866_output = !locale_has_cyrillic();
}

bool console_is_cp866() { return cp866_output; }

std::string to_console_charset(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = next_utf8(utf8, pos);
        if (cp866_output || !append_locale(out, c)) out += static_cast<char>(cp866_code(c));
    }
    return out;
}

// ASCII maps to itself and the rest is searched in the table: U+0451 stands at index 113, giving
// 0xF1. A character outside the page gives 0.
int cp866_code(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    for (int k = 0; k < 128; ++k)
        if (cp866_high[k] == c) return 0x80 + k;
    return 0;
}
