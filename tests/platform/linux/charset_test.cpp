// The console's character set: code page 866 when the locale lacks the
// Cyrillic letters, the locale's own set when it has them.
#include "text/charset.h"
#include "text/cp866.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(Charset, CodePage866Codes) {
    EXPECT_EQ(cp866_code(U'A'), 'A');
    EXPECT_EQ(cp866_code(U'А'), 0x80);
    EXPECT_EQ(cp866_code(U'Я'), 0x9F);
    EXPECT_EQ(cp866_code(U'а'), 0xA0);
    EXPECT_EQ(cp866_code(U'д'), 164);
    EXPECT_EQ(cp866_code(U'п'), 0xAF);
    EXPECT_EQ(cp866_code(U'р'), 0xE0);
    EXPECT_EQ(cp866_code(U'я'), 0xEF);
    EXPECT_EQ(cp866_code(U'Ё'), 0xF0);
    EXPECT_EQ(cp866_code(U'ё'), 0xF1);
    EXPECT_EQ(cp866_code(U'═'), 0xCD);
    EXPECT_EQ(cp866_code(U'\u00A0'), 0xFF);
    EXPECT_EQ(cp866_code(U'€'), 0);
    EXPECT_EQ(cp866_code(U'ä'), 0);
}

struct locale_case {
    const char* locale;
    bool cp866;
    const char* answer;  // "Ответ" as the console receives it
};

TEST(Charset, FollowsTheLocale) {
    const locale_case cases[] = {
        {"C", true, "\x8E\xE2\xA2\xA5\xE2"},
        {"C.UTF-8", false, "Ответ"},
    };
    for (const auto& c : cases) {
        setenv("LC_ALL", c.locale, 1);
        charset_setup();
        EXPECT_EQ(console_is_cp866(), c.cp866) << c.locale;
        EXPECT_EQ(to_console_charset("\n Ответ: i=5.4 \n"),
                  std::string("\n ") + c.answer + ": i=5.4 \n")
            << c.locale;
    }
    unsetenv("LC_ALL");
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace
