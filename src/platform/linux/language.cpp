// Linux: the locale's variables alone choose the language.
#include "platform/language.h"

bool words_in_russian() { return locale_says_russian().value_or(false); }
