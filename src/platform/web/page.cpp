#include "platform/web/page.h"

#include "text/cp866.h"

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <utility>

// The page's two functions, written in JavaScript (web/library.js).
extern "C" {
// Shows count bytes from bytes on the terminal.
void seven_three_write(const char* bytes, std::size_t count);
// Waits for the next key press and stores the code points of its
// characters, at most capacity of them, at codes; returns how many.  The
// rest of a longer paste comes with the next call.
int seven_three_key(char32_t* codes, int capacity);
}

namespace {

constexpr char32_t ctrl_c = 0x03;
constexpr char32_t backspace = 0x08;
constexpr char32_t enter = 0x0D;
constexpr char32_t line_feed = 0x0A;
constexpr char32_t del = 0x7F;

// The DOS console's line buffer holds 128 bytes: 127 characters and the
// Enter.  A character past them rings the bell and is not taken.
constexpr std::size_t line_capacity = 127;

// Characters of a key press that a line took no part of: the rest of a
// paste after its Enter.
std::u32string left_over;

}  // namespace

void page_write(std::string_view bytes) { seven_three_write(bytes.data(), bytes.size()); }

std::u32string page_key() {
    if (!left_over.empty()) return std::exchange(left_over, {});
    static char32_t codes[1024];  // static: it is written while the program waits, off its stack
    const int count = seven_three_key(codes, static_cast<int>(std::size(codes)));
    return std::u32string(codes, static_cast<std::size_t>(count));
}

std::string page_line() {
    std::string line;
    for (;;) {
        const std::u32string key = page_key();
        // An arrow, a function key or a lone Esc edits nothing here.
        if (!key.empty() && key[0] == esc) continue;
        for (std::size_t k = 0; k < key.size(); ++k) {
            const char32_t c = key[k];
            if (c == enter || c == line_feed) {
                left_over = key.substr(k + 1);
                page_write("\r\n");
                return line + '\n';
            }
            if (c == ctrl_c) {
                page_write("^C\r\n");
                std::_Exit(3);
            }
            if (c == backspace || c == del) {
                if (line.empty()) continue;
                line.pop_back();
                page_write("\b \b");
                continue;
            }
            const int byte = cp866_code(c);
            if (byte < 0x20) continue;  // other control keys, and characters code page 866 lacks
            if (line.size() == line_capacity) {
                page_write("\a");
                continue;
            }
            line += static_cast<char>(byte);
            page_write(std::string_view(&line.back(), 1));
        }
    }
}
