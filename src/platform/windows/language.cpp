// Windows: the locale's variables where a Unix-like shell has set them,
// and otherwise the language that Windows shows its user.
#include "platform/language.h"

#include <windows.h>

bool words_in_russian() {
    if (const std::optional<bool> said = locale_says_russian()) return *said;
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN;
}
