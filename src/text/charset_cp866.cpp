// The console's character set where it is always code page 866, the DOS
// console's, whatever the locale: on Windows, where redirected output
// receives the code page 866 bytes as the DOS program wrote them and a
// console shows them as their characters (the descriptor unit writes to it
// through WriteConsoleW, each byte as its Unicode character); and in the
// page, which decodes them for display.
#include "text/charset.h"

#include "text/cp866.h"

void charset_setup() {}

bool console_is_cp866() { return true; }

std::string to_console_charset(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();)
        out += static_cast<char>(cp866_code(next_utf8(utf8, pos)));
    return out;
}
