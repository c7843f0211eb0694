// The page: it shows its own words in the language its reader chooses
// (web/), and no text of the program's but the dialogue reaches it.
#include "platform/language.h"

bool words_in_russian() { return false; }
