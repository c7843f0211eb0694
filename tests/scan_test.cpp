// The "%d" and "%f" scanners on whole texts: what they store, whether they
// store at all, and what they leave unread.
#include "scan/scan.h"
#include "text_input.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace {

struct int_case {
    const char* text;
    bool stored;
    std::int16_t n;  // what n holds afterwards (it starts at 1234)
    int next;        // the next character left to read
};

void PrintTo(const int_case& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.text));
}

class ScanInt : public testing::TestWithParam<int_case> {};

TEST_P(ScanInt, StoresTheLow16BitsOfTheSaturatedValue) {
    const int_case& c = GetParam();
    text_input input(c.text);
    std::int16_t n = 1234;
    EXPECT_EQ(scan_int(input.stream, n), c.stored);
    EXPECT_EQ(n, c.n);
    EXPECT_EQ(in_getc(input.stream), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScanInt,
    testing::Values(int_case{"10\n0.01\n", true, 10, '\n'},
                    int_case{" \t\n\v\f\r\n  42x", true, 42, 'x'}, int_case{"+7 ", true, 7, ' '},
                    int_case{"-5\n", true, -5, '\n'}, int_case{"007", true, 7, in_end},
                    int_case{"32767", true, 32767, in_end}, int_case{"32768", true, -32768, in_end},
                    int_case{"40000", true, -25536, in_end}, int_case{"65536", true, 0, in_end},
                    int_case{"65537", true, 1, in_end}, int_case{"4294967295", true, -1, in_end},
                    int_case{"-4294967295", true, 1, in_end},
                    int_case{"4294967296", true, -1, in_end},  // INT32_MAX
                    int_case{"-4294967296", true, 0, in_end},  // INT32_MIN
                    int_case{"99999999999999999999999999", true, -1, in_end},
                    int_case{"-99999999999999999999999999", true, 0, in_end},
                    int_case{"12.5", true, 12, '.'}, int_case{"1,5", true, 1, ','},
                    int_case{"12\x1a"
                             "34",
                             true, 12, in_end},          // Ctrl-Z ends the input
                    int_case{"1\r2", true, 12, in_end},  // carriage returns are dropped
                    int_case{"abc", false, 1234, 'a'}, int_case{".5", false, 1234, '.'},
                    int_case{"-x", false, 1234, 'x'}, int_case{"", false, 1234, in_end},
                    int_case{"   \n\n", false, 1234, in_end},
                    int_case{"\x1a"
                             "5",
                             false, 1234, in_end}));

struct real_case {
    const char* text;
    bool stored;
    std::uint32_t bits;  // of the stored single (it starts as 0x12345678)
    int next;
};

void PrintTo(const real_case& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.text));
}

class ScanReal : public testing::TestWithParam<real_case> {};

TEST_P(ScanReal, StoresTheNumberRoundedThroughExtended) {
    const real_case& c = GetParam();
    text_input input(c.text);
    float x = std::bit_cast<float>(std::uint32_t{0x12345678});
    EXPECT_EQ(scan_real(input.stream, x), c.stored);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(x), c.bits) << c.text;
    EXPECT_EQ(in_getc(input.stream), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScanReal,
    testing::Values(
        real_case{"0.01\n", true, 0x3C23D70A, '\n'},
        real_case{"\n\n  0.01 ", true, 0x3C23D70A, ' '}, real_case{"0,01", true, 0x00000000, ','},
        real_case{"-0", true, 0x80000000, in_end}, real_case{".5x", true, 0x3F000000, 'x'},
        real_case{"5.", true, 0x40A00000, in_end}, real_case{"1.2.3", true, 0x3F99999A, '.'},
        real_case{"2.5e+1;", true, 0x41C80000, ';'}, real_case{"25E-1", true, 0x40200000, in_end},
        real_case{"1e", true, 0x3F800000, in_end}, real_case{"1ex", true, 0x3F800000, 'x'},
        real_case{"1e+", true, 0x3F800000, in_end}, real_case{"1e11", true, 0x51BA43B7, in_end},
        real_case{"1e99999999999999999999999", true, 0x7F800000, in_end},
        real_case{"-1e-99999999999999999999999", true, 0x80000000, in_end},
        real_case{"inf", false, 0x12345678, 'i'}, real_case{"nan", false, 0x12345678, 'n'},
        real_case{"0x10", true, 0x00000000, 'x'}, real_case{"-", false, 0x12345678, in_end},
        real_case{".", false, 0x12345678, in_end}, real_case{"+.e5", false, 0x12345678, 'e'},
        real_case{"e5", false, 0x12345678, 'e'}, real_case{"", false, 0x12345678, in_end}));

// A number far longer than any buffer is read whole.  1 + 2^-24 lies
// halfway between two singles: a nonzero digit twenty thousand places on
// moves the value off it, yet the nearest extended is 1 + 2^-24 all the
// same, and that halfway extended goes to the even single, 1.
TEST(ScanRealLong, ReadsEveryDigit) {
    const std::string halfway = "1.000000059604644775390625";
    const std::string zeros(20000, '0');
    const std::string texts[] = {
        halfway + zeros,
        halfway + zeros + "1",
        "0." + zeros + "1e20001",
        std::string(30000, '9') + "e-30000",
    };
    for (const auto& text : texts) {
        text_input input(text + " rest");
        float x = 0;
        ASSERT_TRUE(scan_real(input.stream, x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(x), 0x3F800000u) << text.size();
        EXPECT_EQ(in_getc(input.stream), ' ');
    }
}

// 1 + 2^-24 + 2^-64 lies halfway between two extended values, the lower
// one even and itself halfway between two singles.  Alone it goes to the
// even extended and from there to the even single, 1; anything nonzero
// after it, however far past the kept digits, carries it to the upper
// extended and so to the single above 1.  The zeros of each text, before or
// after the tie's digits, on either side of the point, must move the point
// exactly as far as they stand.
TEST(ScanRealLong, DigitsPastTheKeptOnesBreakATieOfExtendedValues) {
    const std::string tie = "1.0000000596046447754448351086242752217003726400434970855712890625";
    // 10^64 times the tie: the digits after the point appended to the 1.
    // (Written so, not as "1" + tie.substr(2): GCC 12 at -O3 warns of an
    // overlap, which cannot happen, inside the library's operator+.)
    const std::string tie_digits = std::string("1").append(tie, 2);
    const std::string zeros(13000, '0');
    constexpr std::uint32_t one = 0x3F800000, above_one = 0x3F800001;
    const struct {
        std::string text;
        std::uint32_t bits;
    } cases[] = {
        {tie + zeros, one},
        {tie + zeros + "1", above_one},
        {tie + zeros + "1" + zeros, above_one},
        {tie_digits + zeros + "e-13064", one},
        {tie_digits + zeros + "1e-13065", above_one},
        {tie_digits + zeros + "." + zeros + "e-13064", one},
        {tie_digits + zeros + ".5e-13064", above_one},
        {"0." + zeros + tie_digits + "e13001", one},
        {"0." + zeros + tie_digits + "1e13001", above_one},
        {zeros + tie, one},
        {zeros + tie + zeros + "1", above_one},
        {zeros + "." + zeros + tie_digits + "e13001", one},
    };
    for (const auto& c : cases) {
        text_input input(c.text + "x");
        float x = 0;
        ASSERT_TRUE(scan_real(input.stream, x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(x), c.bits) << c.text.size();
        EXPECT_EQ(in_getc(input.stream), 'x');
    }
}

// (GoogleTest on Windows reads the dead child's output as text, without
// the carriage returns; the whole-run tests hold the report's bytes.)
TEST(ScanRealFault, OverflowOfTheExtendedRangeEndsTheRun) {
    for (const char* text : {"2e4932", "-2e4932", "20e4931", "1.18973149535723176506e4932"}) {
        EXPECT_EXIT(
            {
                text_input input(text);
                float x;
                scan_real(input.stream, x);
            },
            testing::ExitedWithCode(3),
            "Floating point error: Overflow\\.\r?\nAbnormal program termination\r?\n")
            << text;
    }
}

// Both numbers on one line, then the rest of the line stays in the buffer.
TEST(ScanBoth, ReadOneLineInTurn) {
    text_input input("10 0.01\nkey");
    std::int16_t n = 0;
    float eps = 0;
    EXPECT_TRUE(scan_int(input.stream, n));
    EXPECT_TRUE(scan_real(input.stream, eps));
    EXPECT_EQ(n, 10);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(eps), 0x3C23D70Au);
    EXPECT_EQ(in_getc(input.stream), '\n');
}

// A character that cannot begin a number stops both reads at once.
TEST(ScanBoth, FailOnTheSameCharacter) {
    text_input input("abc\n0.01\n");
    std::int16_t n = 0;
    float eps = 0;
    EXPECT_FALSE(scan_int(input.stream, n));
    EXPECT_FALSE(scan_real(input.stream, eps));
    EXPECT_EQ(in_getc(input.stream), 'a');
}

}  // namespace
