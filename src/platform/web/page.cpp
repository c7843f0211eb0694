#include "platform/web/page.h"

#include "text/cp866.h"

#include <cstddef>
#include <cstdlib>
#include <iterator>

// The page's functions, written in JavaScript (web/library.js).
extern "C" {
// Shows count bytes from bytes on the terminal.
void seven_three_write(const char* bytes, std::size_t count);
// Waits for the next key press and stores the code points of its
// characters, at most capacity of them, at codes; returns how many.  The
// rest of a longer paste comes with the next call.  for_line tells the
// page whether a line is being typed or the program waits for one key.
int seven_three_key(char32_t* codes, int capacity, bool for_line);
// Gives the page back count code points at codes, the part of the last key
// press that nothing took: the page hands them over first at the next wait.
void seven_three_put_back(const char32_t* codes, int count);
}

namespace {

constexpr char32_t ctrl_c = 0x03;
constexpr char32_t backspace = 0x08;
constexpr char32_t tab = 0x09;
constexpr char32_t vertical_tab = 0x0B;
constexpr char32_t form_feed = 0x0C;
constexpr char32_t enter = 0x0D;
constexpr char32_t line_feed = 0x0A;
constexpr char32_t del = 0x7F;

// The DOS console's line buffer holds 128 bytes: 127 characters and the
// Enter.  A character past them rings the bell and is not taken.
constexpr std::size_t line_capacity = 127;

// The cursor's column since the last carriage return or line feed, as the
// terminal's line discipline counts it for the echo of a Tab: characters
// advance it, Backspace takes one back, a Tab goes to the next multiple of
// 8, an escape sequence (the clearing of the screen) leaves it.  The
// terminal's width does not enter: as a line discipline does, the column
// goes on counting on a row the line wraps to (the page's terminal has 80
// columns, fewer on a phone).
std::size_t column = 0;
enum class escape { none, started, control_sequence } in_escape = escape::none;

void track_column(unsigned char byte) {
    if (in_escape == escape::started) {
        in_escape = byte == '[' ? escape::control_sequence : escape::none;
        return;
    }
    if (in_escape == escape::control_sequence) {
        if (byte >= 0x40 && byte <= 0x7E) in_escape = escape::none;  // the sequence's final byte
        return;
    }
    if (byte == esc)
        in_escape = escape::started;
    else if (byte == '\r' || byte == '\n')
        column = 0;
    else if (byte == backspace)
        column -= column > 0 ? 1 : 0;
    else if (byte == tab)
        column = (column / 8 + 1) * 8;
    else if (byte >= 0x20)
        ++column;
}

// How a character of the line is echoed, as a terminal's line discipline
// echoes it: a Tab as the blanks to the next tab stop, the other control
// characters that the line keeps (vertical tab, form feed) as ^ and their
// letter, any other as itself.
std::string echo_of(char byte) {
    if (byte == '\t') return std::string(8 - column % 8, ' ');
    if (static_cast<unsigned char>(byte) < 0x20) return {'^', static_cast<char>(byte + 0x40)};
    return std::string(1, byte);
}

// Whether a control character reaches the program as part of the line:
// the white space that the number scanner skips, as a terminal passes it on.
bool line_keeps(char32_t c) { return c == tab || c == vertical_tab || c == form_feed; }

// The page holds every key press that the program has not taken, so that it
// hears of each wait, also of one that a paste's rest serves at once.
std::u32string next_key(bool for_line) {
    static char32_t codes[1024];  // static: it is written while the program waits, off its stack
    const int count = seven_three_key(codes, static_cast<int>(std::size(codes)), for_line);
    return std::u32string(codes, static_cast<std::size_t>(count));
}

}  // namespace

void page_write(std::string_view bytes) {
    for (char byte : bytes) track_column(static_cast<unsigned char>(byte));
    seven_three_write(bytes.data(), bytes.size());
}

std::u32string page_key() { return next_key(false); }

std::string page_line() {
    std::string line;
    // How many columns the echo of each character of the line took, so that
    // Backspace erases all of them.  The erase steps back over a row's
    // boundary too: the page's terminal moves back from a row's first
    // column to the end of the row it wrapped from (web/page.js).
    std::string widths;
    for (;;) {
        const std::u32string key = next_key(true);
        // An arrow, a function key or a lone Esc edits nothing here.
        if (!key.empty() && key[0] == esc) continue;
        for (std::size_t k = 0; k < key.size(); ++k) {
            const char32_t c = key[k];
            if (c == enter || c == line_feed) {
                const std::u32string rest = key.substr(k + 1);
                if (!rest.empty()) seven_three_put_back(rest.data(), static_cast<int>(rest.size()));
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
                for (int k = widths.back(); k > 0; --k) page_write("\b \b");
                widths.pop_back();
                continue;
            }
            const int byte = cp866_code(c);
            // Other control keys, and characters code page 866 lacks.
            if (byte < 0x20 && !line_keeps(c)) continue;
            if (line.size() == line_capacity) {
                page_write("\a");
                continue;
            }
            line += static_cast<char>(byte);
            const std::string echo = echo_of(line.back());
            widths += static_cast<char>(echo.size());
            page_write(echo);
        }
    }
}
