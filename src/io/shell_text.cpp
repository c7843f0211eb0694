/*
 * Builds the text whole and returns it; writing it is left to the caller.
 */
#include "io/shell_text.h"

#include "platform/shell.h"
#include "text/charset.h"

std::string shell_text(std::string_view utf8) {
    const std::string converted = to_console_charset(utf8);
    const std::string_view line_end = shell_line_end();
    std::string out;
    // Spare room for line ends longer than one byte; the string still grows beyond it.
    out.reserve(converted.size() + converted.size() / 16);
    for (const char c : converted)
        if (c == '\n')
            out += line_end;
        else
            out += c;
    return out;
}
