#include "text/charset.h"

#include "text/cp866.h"

#include <climits>
#include <clocale>
#include <cwchar>
#include <langinfo.h>
#include <string_view>

namespace {

// How the texts go out: converted to code page 866, converted to the
// locale's set, or as they are when that set is UTF-8, the texts' own.
enum class output { cp866, locale, utf8 };
output chosen = output::cp866;

// Appends c in the locale's multibyte set; false when the set lacks it.
bool append_locale(std::string& out, char32_t c) {
    char bytes[MB_LEN_MAX];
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
    if (std::setlocale(LC_CTYPE, "") == nullptr) return;  // the C locale: code page 866
    if (std::string_view(nl_langinfo(CODESET)) == "UTF-8")
        chosen = output::utf8;
    else
        chosen = locale_has_cyrillic() ? output::locale : output::cp866;
}

bool console_is_cp866() { return chosen == output::cp866; }

std::string to_console_charset(std::string_view utf8) {
    if (chosen == output::utf8) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = next_utf8(utf8, pos);
        if (chosen == output::cp866 || !append_locale(out, c))
            out += static_cast<char>(cp866_code(c));
    }
    return out;
}
