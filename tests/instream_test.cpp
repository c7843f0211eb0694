// The input stream byte by byte: carriage returns dropped wherever they
// stand, a Ctrl-Z ending the input for good, a character given back read
// again, and one read() of at most 512 bytes per refill, none after the end.
#include "io/instream.h"
#include "text_input.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unistd.h>

namespace {

// What the stream should hand out: the text without its carriage returns,
// up to its first Ctrl-Z.
std::string delivered(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\x1a') break;
        if (c != '\r') out += c;
    }
    return out;
}

// How far the stream should have read the descriptor once it has ended:
// through the 512-byte block that holds the first Ctrl-Z, or everything.
long read_through(const std::string& text) {
    const std::size_t ctrl_z = text.find('\x1a');
    if (ctrl_z == std::string::npos) return static_cast<long>(text.size());
    return static_cast<long>(std::min(text.size(), (ctrl_z / 512 + 1) * 512));
}

// Reads the stream to its end, giving back every other character once and
// reading it again.
std::string read_all(instream& in) {
    std::string out;
    for (int c, k = 0; (c = in_getc(in)) != in_end; ++k) {
        if (k % 2 == 1) {
            in_ungetc(in, c);
            EXPECT_EQ(in_getc(in), c) << "given back after " << out.size();
        }
        out += static_cast<char>(c);
    }
    return out;
}

void expect_stream_of(const std::string& text) {
    text_input input(text);
    EXPECT_EQ(read_all(input.stream), delivered(text));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(in_getc(input.stream), in_end);
    EXPECT_EQ(lseek(input.stream.fd, 0, SEEK_CUR), read_through(text));
}

TEST(InStream, HandsOutTheBytesOfEachBuffer) {
    const std::size_t sizes[] = {0, 1, 511, 512, 513, 1024, 1500};
    for (std::size_t size : sizes) expect_stream_of(std::string(size, 'x'));
}

TEST(InStream, DropsCarriageReturnsWhereverTheyStand) {
    const std::string line(510, 'a');
    for (const std::string& text : {std::string("\r"), std::string("\r\r\rab\r\rc\r"),
                                    line + "\r\n" + line, line + "x\r\r" + line, line + "xy\r"})
        expect_stream_of(text);
    // Reads that bring nothing but carriage returns are read past.
    expect_stream_of(std::string(512, '\r') + "after");
    expect_stream_of("ab" + std::string(1100, '\r') + "c\r");
}

TEST(InStream, EndsAtTheFirstCtrlZForGood) {
    const std::string block(512, 'b');
    for (const std::string& text : {std::string("\x1a"
                                                "after"),
                                    std::string("ab\x1a"
                                                "cd\x1a"),
                                    std::string("a\r\x1a\r"), block + "\x1a" + block,
                                    std::string(511, 'c') + "\x1a" + block, block + block + "z"})
        expect_stream_of(text);
}

// Texts of the characters that matter, of lengths around the buffer's.
TEST(InStream, MatchesTheRuleOnMixedTexts) {
    std::mt19937 random(7);
    const char alphabet[] = {'a', '5', ' ', '\n', '\r', '\r', '\x1a'};
    for (int round = 0; round < 400; ++round) {
        const std::size_t size = random() % 1600;
        // Ctrl-Z rare enough that most texts run past their first buffer.
        const std::size_t kinds = round % 2 == 0 ? sizeof alphabet - 1 : sizeof alphabet;
        std::string text;
        for (std::size_t k = 0; k < size; ++k) text += alphabet[random() % kinds];
        expect_stream_of(text);
    }
}

}  // namespace
