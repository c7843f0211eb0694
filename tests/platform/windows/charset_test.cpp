// The console's character set on Windows: code page 866 whatever the
// environment says, so redirected output has the DOS program's bytes.
#include "text/charset.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(CharsetWindows, AlwaysCodePage866) {
    _putenv("LC_ALL=C.UTF-8");
    charset_setup();
    EXPECT_TRUE(console_is_cp866());
    EXPECT_EQ(to_console_charset("\n Ответ: i=5.4 \n"), "\n \x8E\xE2\xA2\xA5\xE2: i=5.4 \n");
    EXPECT_EQ(to_console_charset("€"), std::string(1, '\0'));
    _putenv("LC_ALL=");
}

}  // namespace
