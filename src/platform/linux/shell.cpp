// Linux: a Unix shell, and the manual page.
#include "platform/shell.h"

#include "text/charset.h"
#include "text/cp866.h"

#include <cwchar>
#include <cwctype>

namespace {

// The doubled backslash prints as \n, which the user's shell printf then turns into the line end.
constexpr usage_paragraphs english = {
    "Usage: 7-3 [--help | --version | --passes]\n",
    "  printf '10 0.01\\n' | 7-3\n",
    "",
    "The manual page 7-3(1) tells the rest.\n",
};

constexpr usage_paragraphs russian = {
    "Использование: 7-3 [--help | --version | --passes]\n",
    "  printf '10 0.01\\n' | 7-3\n",
    "",
    "Остальное описано на странице руководства 7-3(1).\n",
};

// A printable character of the argument, in the console's set: its own
// bytes where the console's set is the locale's, else its code page 866
// code, "?" when code page 866 lacks it.
void append_shown(std::string& out, wchar_t c, std::string_view bytes) {
    if (!console_is_cp866()) {
        out += bytes;
        return;
    }
    const int code = cp866_code(static_cast<char32_t>(c));
    out += code != 0 ? static_cast<char>(code) : '?';
}

}  // namespace

std::string_view shell_line_end() { return "\n"; }

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool is_system_option(std::string_view /*argument*/) { return false; }

bool is_system_help_switch(std::string_view /*argument*/) { return false; }

// The argument is read in the locale's multibyte set (LC_CTYPE), as the
// terminal that it was typed at sends it.
std::string shown_argument(std::string_view argument) {
    constexpr auto invalid = static_cast<std::size_t>(-1);
    constexpr auto incomplete = static_cast<std::size_t>(-2);
    std::string out;
    std::mbstate_t state{};
    for (std::size_t at = 0; at < argument.size();) {
        wchar_t c = 0;
        const std::size_t size =
            std::mbrtowc(&c, argument.data() + at, argument.size() - at, &state);
        if (size == invalid || size == incomplete) {
            // A byte that begins no character of the set: one "?", and the
            // reading goes on from the next byte.
            out += '?';
            state = std::mbstate_t{};
            ++at;
            continue;
        }
        const std::size_t length = size == 0 ? 1 : size;
        if (std::iswprint(static_cast<wint_t>(c)))
            append_shown(out, c, argument.substr(at, length));
        else
            out += '?';
        at += length;
    }
    return out;
}

// Both texts have static storage, so the reference stays valid until the program ends.
const usage_paragraphs& platform_usage(bool in_russian) { return in_russian ? russian : english; }
