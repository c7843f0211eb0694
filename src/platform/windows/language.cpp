// Windows: the language that Windows shows its user, as every Windows
// program's own words follow it.  The locale's variables of a Unix-like
// shell (LC_ALL, LC_MESSAGES, LANG) play no part: Windows itself sets none
// of them, and cmd's "set LANG=..." is no way to change a program's
// language there.
#include "platform/language.h"

#include <windows.h>

bool words_in_russian() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN; }
