// The console in the page: the page's terminal and its keyboard.
#include "console.h"

#include "charset.h"
#include "page.h"

#include <string>

namespace {

constexpr char32_t esc = 0x1B;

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

// The ECMA-48 sequence that the page's terminal (xterm.js) clears by.
void clrscr() { page_write("\x1b[H\x1b[2J"); }

// One key press, awaited from the page; what else came with it is dropped,
// and what is typed after the run ends belongs to no one.
int getch() { return key_code(page_key()); }
