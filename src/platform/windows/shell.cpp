// Windows: cmd and PowerShell, CR LF, "/?", and the README beside the
// program.
#include "platform/shell.h"

#include "text/cp866.h"

#include <windows.h>

#include <vector>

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

}  // namespace

// The view is of a literal, so it stays valid for the whole run.
std::string_view shell_line_end() { return "\r\n"; }

bool is_system_help_switch(std::string_view argument) { return argument == "/?"; }

// Turns an argument from the system's ANSI code page into code page 866 bytes, by way of UTF-16.
std::string shown_argument(std::string_view argument) {
    const int size = static_cast<int>(argument.size());
    // With no output buffer the call only counts the wide characters needed. The length is passed
    // explicitly, so no terminating null is counted.
    const int wide_size = MultiByteToWideChar(CP_ACP, 0, argument.data(), size, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<std::size_t>(wide_size > 0 ? wide_size : 0));
    // An empty argument gives a size of 0 and comes back empty here; one that fails to convert
    // comes back with its bytes unchanged.
    if (wide_size <= 0 ||
        MultiByteToWideChar(CP_ACP, 0, argument.data(), size, wide.data(), wide_size) != wide_size)
        return std::string(argument);
    std::string out;
    for (const wchar_t c : wide) {
        const int code = cp866_code(static_cast<char32_t>(c));
        // Code 0 means that code page 866 lacks the character, which becomes a question mark; only
        // a real null character keeps its 0.
        out += code != 0 || c == 0 ? static_cast<char>(code) : '?';
    }
    return out;
}

const usage_paragraphs& platform_usage(bool in_russian) { return in_russian ? russian : english; }
