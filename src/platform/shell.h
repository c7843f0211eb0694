// What differs between the platforms in the text the program writes for
// its shell (sh, or cmd and PowerShell): the line end, the system's own
// switch for help, and the usage text's paragraphs on running the program,
// reading its status and finding the rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The line end of the usage text, the version line, a refused option and
// the table of passes: a line feed, or CR LF on Windows as its consoles
// and editors expect.  (The dialogue and its reports always end their
// lines in CR LF, as the DOS program did.)
std::string_view shell_line_end();

// The arguments after the program's name, as the options read them: on
// Linux as they came, in the locale's set; on Windows those of the wide
// command line, in UTF-8, so that no character is lost to the ANSI code
// page.
std::vector<std::string> program_arguments(int argc, char** argv);

// True for an argument that the system's programs take as an option
// besides one that begins with "-": one that begins with "/" on Windows;
// none elsewhere.
bool is_system_option(std::string_view argument);

// True for the system's own way to ask a program for help, beside --help:
// "/?", "/h" and "/help" in any case on Windows; none elsewhere.
bool is_system_help_switch(std::string_view argument);

// An argument of the command line (as program_arguments gives it) in the
// console's character set, for a message that names it.  Every character
// that the console shows as it is stays; a control character (C0, DEL or
// C1, which a terminal would obey), a character that the console's set
// lacks and each byte that is no character at all become "?".
std::string shown_argument(std::string_view argument);

// The usage text's paragraphs that differ between the platforms, in UTF-8,
// each line ended by a line feed.
struct usage_paragraphs {
    std::string_view synopsis;  // the first line: how the command is written
    std::string_view running;   // after "... or piped in:": the commands
    std::string_view status;    // after the exit statuses: how to see them
    std::string_view more;      // the last paragraph: where the rest is told
};

// The paragraphs in Russian, or in English.
const usage_paragraphs& platform_usage(bool russian);
