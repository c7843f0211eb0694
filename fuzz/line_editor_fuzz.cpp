// The page's line editor (platform/web/page.cpp) on arbitrary key presses,
// held to a plain model of the DOS console's line input.  The page's three
// JavaScript functions are stood in for here: the input, split at its 0xFF
// bytes, is the key presses (a byte below 0x80 is that character, one from
// 0x80 to 0xEF the code page 866 character of the byte, and one above a
// character that code page 866 lacks), handed over at most 1024 characters
// at a time, as the page hands them; Enter ends the input.  The line, the
// echo and the part of the last press left for the next read must be the
// model's: each character taken as its code page 866 byte and echoed as
// itself, a Tab as the blanks to the next tab stop and a vertical tab or
// form feed as ^K or ^L; Backspace or DEL erasing the last character's
// whole echo; other control characters, those that code page 866 lacks and
// a press that begins with Esc taking nothing; the 128th character a bell;
// Enter echoed as CR LF.  Ctrl-C, which ends the run, is left out.
#include "platform/web/page.h"
#include "text/cp866.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What the page hands over in one call, at most.
constexpr std::size_t page_capacity = 1024;

// The characters that code page 866 lacks, for the bytes above 0xEF.
constexpr char32_t lacking[] = {0x20AC, 0x00E9, 0x4E2D, 0x1F600, 0x0080, 0x009B, 0xFFFD,  0x00A0,
                                0x2028, 0x0300, 0x0100, 0x00FF,  0x01FF, 0xE000, 0x10FFFF};

std::vector<std::u32string> handed;  // what the page hands over, call by call
std::size_t next_handed = 0;
std::u32string put_back;
std::string echoed;

char32_t character_of(std::uint8_t byte) {
    if (byte < 0x80) return byte;
    if (byte < 0xF0) return cp866_unicode(byte);
    return lacking[byte - 0xF0];
}

// The key presses of the input, as the page hands them over.
std::vector<std::u32string> presses(const std::uint8_t* data, std::size_t size) {
    std::vector<std::u32string> calls;
    std::u32string press;
    const auto hand_over = [&calls](const std::u32string& keys) {
        for (std::size_t at = 0; at < keys.size(); at += page_capacity)
            calls.push_back(keys.substr(at, page_capacity));
    };
    for (std::size_t k = 0; k < size; ++k) {
        if (data[k] == 0xFF) {
            hand_over(press);
            press.clear();
        } else if (data[k] != 0x03) {
            press += character_of(data[k]);
        }
    }
    hand_over(press);
    return calls;
}

struct model_result {
    std::string line;
    std::string echo;
    std::u32string rest;
};

// The line input by the model.
model_result model(const std::vector<std::u32string>& calls) {
    model_result r;
    std::vector<std::size_t> widths;
    std::size_t column = 0;
    for (const std::u32string& keys : calls) {
        if (!keys.empty() && keys[0] == 0x1B) continue;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const char32_t c = keys[k];
            if (c == '\r' || c == '\n') {
                r.rest = keys.substr(k + 1);
                r.echo += "\r\n";
                r.line += '\n';
                return r;
            }
            if (c == 0x08 || c == 0x7F) {
                if (r.line.empty()) continue;
                r.line.pop_back();
                for (std::size_t w = 0; w < widths.back(); ++w) r.echo += "\b \b";
                column -= widths.back();
                widths.pop_back();
                continue;
            }
            const int byte = cp866_code(c);
            const bool kept_control = c == '\t' || c == 0x0B || c == 0x0C;
            if (byte < 0x20 && !kept_control) continue;
            if (r.line.size() == 127) {
                r.echo += '\a';
                continue;
            }
            r.line += static_cast<char>(byte);
            std::string echo;
            if (c == '\t')
                echo.assign(8 - column % 8, ' ');
            else if (kept_control)
                echo = {'^', static_cast<char>(byte + 0x40)};
            else
                echo = std::string(1, static_cast<char>(byte));
            widths.push_back(echo.size());
            column += echo.size();
            r.echo += echo;
        }
    }
    // The input's end is an Enter.
    r.echo += "\r\n";
    r.line += '\n';
    return r;
}

}  // namespace

// The page's functions, as web/library.js provides them.
extern "C" {
void seven_three_write(const char* bytes, std::size_t count) { echoed.append(bytes, count); }

int seven_three_key(char32_t* codes, int capacity, bool for_line) {
    if (!for_line || capacity < static_cast<int>(page_capacity)) std::abort();
    std::u32string keys = U"\r";
    if (!put_back.empty())
        std::abort();  // the line ends with the first Enter: nothing is put back before
    if (next_handed < handed.size()) keys = handed[next_handed++];
    keys.copy(codes, keys.size());
    return static_cast<int>(keys.size());
}

void seven_three_put_back(const char32_t* codes, int count) {
    if (!put_back.empty() || count <= 0) std::abort();
    put_back.assign(codes, static_cast<std::size_t>(count));
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    handed = presses(data, size);
    next_handed = 0;
    put_back.clear();
    page_write("\r\n");  // the editor's column at the start of a row
    echoed.clear();
    const std::string line = page_line();
    const model_result wanted = model(handed);
    if (line != wanted.line || echoed != wanted.echo || put_back != wanted.rest) std::abort();
    return 0;
}
