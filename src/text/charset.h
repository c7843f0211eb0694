// The console's character set.  The program's texts are Russian; they go
// out in the locale's character set when it has the Cyrillic letters (UTF-8,
// KOI8-R, ISO-8859-5, ...) and otherwise in code page 866, the set of the
// DOS console.  Only LC_CTYPE is taken from the environment, so numbers keep
// their decimal point in every locale.
#pragma once

#include <string>
#include <string_view>

// Reads LC_CTYPE from the environment and chooses the output set.
void charset_setup();

// True when the texts go out in code page 866.
bool console_is_cp866();

// The UTF-8 text in the console's character set.
std::string to_console_charset(std::string_view utf8);
