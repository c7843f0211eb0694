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

// cp866_code, the other way, is declared with the console's character set
// in charset.h.
