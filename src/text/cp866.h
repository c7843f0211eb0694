// Code page 866, the character set of the DOS console, and the UTF-8 of
// the program's own texts: what both platforms' character-set units share.
#pragma once

#include <cstddef>
#include <string_view>

// Decodes one character of the program's own UTF-8 texts, which are well
// formed; advances pos past it.
char32_t next_utf8(std::string_view text, std::size_t& pos);

// The Unicode character of a code page 866 byte: itself below 128.
char32_t cp866_unicode(unsigned char byte);

// Esc: the code of the Esc key, and the first byte of every escape
// sequence that a terminal sends for a key.
inline constexpr int esc = 0x1B;

// The code page 866 byte of a Unicode character: itself below 128, the
// table's byte above, and 0 for a character that code page 866 lacks.
int cp866_code(char32_t c);
