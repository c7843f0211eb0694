// Windows: cmd and PowerShell, CR LF, "/?", and the README beside the
// program.
#include "platform/shell.h"

#include "text/cp866.h"

#include <windows.h>

#include <vector>

// The wide arguments as msvcrt parses the command line, by the same rules
// as the ANSI ones that main gets.
struct startup_info {
    int new_mode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int expand_wildcards,
                              startup_info* info);

namespace {

// The paragraphs stand in the same order as in russian, because platform_usage hands out either
// table in place of the other.
constexpr usage_paragraphs english = {
    "Usage: 7-3.exe [--help | /? | --version | --passes]\n",
    "  cmd:         echo 10 0.01 | 7-3.exe\n"
    "  PowerShell:  \"10 0.01\" | .\\7-3.exe\n"
    "In a console window, in the folder that holds it, cmd runs it as 7-3.exe\n"
    "and PowerShell as .\\7-3.exe; elsewhere give its path.\n",
    "cmd shows the exit status with echo %ERRORLEVEL%, PowerShell with\n"
    "$LASTEXITCODE.\n",
    "README.txt, in the folder of 7-3.exe, tells the rest (README.ru.txt in\n"
    "Russian); 7-3.txt beside it is the manual page.\n",
};

constexpr usage_paragraphs russian = {
    "Использование: 7-3.exe [--help | /? | --version | --passes]\n",
    "  cmd:         echo 10 0.01 | 7-3.exe\n"
    "  PowerShell:  \"10 0.01\" | .\\7-3.exe\n"
    "В окне консоли, в папке с программой, cmd запускает её как 7-3.exe,\n"
    "а PowerShell - как .\\7-3.exe; из другой папки укажите путь к ней.\n",
    "Код возврата cmd показывает командой echo %ERRORLEVEL%, PowerShell -\n"
    "переменной $LASTEXITCODE.\n",
    "Остальное описано в README.ru.txt в папке 7-3.exe (README.txt - то же\n"
    "по-английски); 7-3.txt рядом с ними - страница руководства на английском.\n",
};

std::string utf8_of(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), size, nullptr, nullptr);
    out.pop_back();  // the terminating null
    return out;
}

// An argument in the ANSI code page, in UTF-8.
std::string utf8_of_ansi(const char* ansi) {
    const int size = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    if (size <= 1) return {};
    std::vector<wchar_t> wide(static_cast<std::size_t>(size));
    MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide.data(), size);
    return utf8_of(wide.data());
}

// A character that the console shows: no control character, C0, DEL or
// C1.  (Half a surrogate pair came from the wide line as U+FFFD, which
// code page 866 lacks.)
bool printable(char32_t c) { return c >= 0x20 && !(c >= 0x7F && c <= 0x9F); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (lower(a[k]) != lower(b[k])) return false;
    return true;
}

}  // namespace

// The view is of a literal, so it stays valid for the whole run.
std::string_view shell_line_end() { return "\r\n"; }

// The ANSI arguments have lost every character that the ANSI code page
// lacks; the wide ones have them all.  Should the wide ones be refused,
// the ANSI ones are taken instead.
std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = nullptr;
    wchar_t** env = nullptr;
    startup_info info{0};
    std::vector<std::string> arguments;
    if (__wgetmainargs(&count, &wide, &env, 0, &info) != 0 || wide == nullptr) {
        for (int k = 1; k < argc; ++k) arguments.push_back(utf8_of_ansi(argv[k]));
        return arguments;
    }
    for (int k = 1; k < count; ++k) arguments.push_back(utf8_of(wide[k]));
    return arguments;
}

bool is_system_option(std::string_view argument) { return argument.starts_with('/'); }

bool is_system_help_switch(std::string_view argument) {
    return argument == "/?" || same_ignoring_case(argument, "/h") ||
           same_ignoring_case(argument, "/help");
}

std::string shown_argument(std::string_view argument) {
    std::string out;
    for (std::size_t at = 0; at < argument.size();) {
        const char32_t c = next_utf8(argument, at);
        const int code = printable(c) ? cp866_code(c) : 0;
        out += code != 0 ? static_cast<char>(code) : '?';
    }
    return out;
}

const usage_paragraphs& platform_usage(bool in_russian) { return in_russian ? russian : english; }
