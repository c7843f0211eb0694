// What differs between the platforms in the text the program writes for
// its shell (sh, or cmd and PowerShell): the line end, the system's own
// switch for help, and the usage text's paragraphs on running the program,
// reading its status and finding the rest.
#pragma once

#include <string>
#include <string_view>

// The line end of the usage text, the version line, a refused option and
// the table of passes: a line feed, or CR LF on Windows as its consoles
// and editors expect.  (The dialogue and its reports always end their
// lines in CR LF, as the DOS program did.)
std::string_view shell_line_end();

// True for the system's own way to ask a program for help, beside --help:
// "/?" on Windows; none elsewhere.
bool is_system_help_switch(std::string_view argument);

// An argument of the command line in the console's character set, for a
// message that names it: as it is where arguments come in the terminal's
// own set; on Windows, whose programs get them in the ANSI code page,
// converted to code page 866, a character that it lacks as "?".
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
