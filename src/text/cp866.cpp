#include "text/cp866.h"

#include <array>
#include <cstddef>

namespace {

// Unicode of the code page 866 bytes 0x80 to 0xFF, eight to a row.
// clang-format off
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
// clang-format on

// The bytes of a block of Unicode from first, found by a table of the
// block's characters: 0 for a character that code page 866 lacks.
template <char32_t first, std::size_t size>
constexpr std::array<unsigned char, size> inverse_block() {
    std::array<unsigned char, size> bytes{};
    for (std::size_t k = 0; k < 128; ++k)
        if (cp866_high[k] >= first && cp866_high[k] - first < size)
            bytes[cp866_high[k] - first] = static_cast<unsigned char>(0x80 + k);
    return bytes;
}

// The two blocks that hold all but seven of the bytes 0x80 to 0xFF: the
// Cyrillic letters, and the box drawing and block elements.
constexpr char32_t cyrillic_first = 0x0400, box_first = 0x2500;
constexpr auto cyrillic = inverse_block<cyrillic_first, 0x60>();
constexpr auto box = inverse_block<box_first, 0xA1>();

}  // namespace

char32_t next_utf8(std::string_view text, std::size_t& pos) {
    const unsigned char lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra && pos < text.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    return c;
}

char32_t cp866_unicode(unsigned char byte) { return byte < 0x80 ? byte : cp866_high[byte - 0x80]; }

int cp866_code(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    if (c - cyrillic_first < cyrillic.size()) return cyrillic[c - cyrillic_first];
    if (c - box_first < box.size()) return box[c - box_first];
    for (int k = 0; k < 128; ++k)
        if (cp866_high[k] == c) return 0x80 + k;
    return 0;
}
