// The language of the program's own words around the dialogue: the usage
// text, a refused option and the notes of the table of passes.  They are
// Russian for a user whose locale is Russian and English otherwise; the
// dialogue itself is always the DOS program's Russian.
#pragma once

#include <cstdlib>
#include <optional>
#include <string_view>

// True when the program's own words are to be Russian.
bool words_in_russian();

// What the locale's variables say, as POSIX reads them for messages: the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides,
// Russian when it begins with "ru".  Nothing when none is set.
inline std::optional<bool> locale_says_russian() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return std::string_view(value).starts_with("ru");
    }
    return std::nullopt;
}
