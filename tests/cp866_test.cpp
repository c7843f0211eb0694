// Code page 866 both ways: every byte's character gives the byte back, so
// the console's characters and the key codes come from one table.
#include "text/cp866.h"
#include "text/charset.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage866, EveryByteRoundTrips) {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = cp866_unicode(static_cast<unsigned char>(byte));
        EXPECT_EQ(cp866_code(c), byte) << byte;
    }
}

TEST(CodePage866, CharactersItLacksHaveNoByte) {
    // Beside and inside the blocks of Cyrillic letters and box drawing
    // that the byte tables cover, and beyond them.
    const char32_t lacking[] = {U'\u0080', U'\u00A1', U'\u0400',    U'\u040F', U'\u0450',
                                U'\u045F', U'\u0460', U'\u24FF',    U'\u2501', U'\u2503',
                                U'\u25A1', U'\u20AC', U'\U0001F600'};
    for (const char32_t c : lacking) EXPECT_EQ(cp866_code(c), 0) << static_cast<unsigned>(c);
}

TEST(CodePage866, CharactersOfBytes) {
    const struct {
        unsigned char byte;
        char32_t c;
    } cases[] = {
        {'A', U'A'},  {0x80, U'А'}, {0xA4, U'д'}, {0xA6, U'ж'}, {0xAF, U'п'},
        {0xB0, U'░'}, {0xE0, U'р'}, {0xEF, U'я'}, {0xF1, U'ё'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(cp866_unicode(c.byte), c.c) << int{c.byte};
}

TEST(CodePage866, DecodesTheTextsUtf8) {
    const std::string_view text = "i=Ж═\u2116";
    const char32_t expected[] = {U'i', U'=', U'Ж', U'═', U'\u2116'};
    std::size_t pos = 0;
    for (const char32_t c : expected) {
        ASSERT_LT(pos, text.size());
        EXPECT_EQ(next_utf8(text, pos), c);
    }
    EXPECT_EQ(pos, text.size());
}

}  // namespace
