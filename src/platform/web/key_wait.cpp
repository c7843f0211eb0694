// The key wait in the page: one key press, awaited from the page's
// keyboard.
#include "platform/key_wait.h"

#include "platform/web/page.h"
#include "text/cp866.h"

#include <string>

namespace {

// The code of a key press from its characters: a lone Esc is 27, an escape
// sequence (an arrow, a function key, an Alt chord) an extended key, 0;
// any other key its first character's code page 866 code, so Enter is 13
// and Ctrl-C 3.  Of a paste, the first character is the key.
int key_code(const std::u32string& key) {
    if (key.empty()) return 0;
    if (key[0] == esc) return key.size() == 1 ? 27 : 0;
    return cp866_code(key[0]);
}

}  // namespace

// What else came with the key press is dropped, and what is typed after
// the run ends belongs to no one.
int getch() { return key_code(page_key()); }
