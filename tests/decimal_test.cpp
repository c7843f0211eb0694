// Decimal to extended and to single against an exact rational reference
// (make_decimal_cases.py): halfway points, the denormals, the edges of both
// ranges, double rounding, long texts and random numbers; and the big
// integers beneath the conversion.
#include "scan/decimal.h"
#include "fixture.h"
#include "hex.h"
#include "scan/bignum.h"
#include "scan/scan.h"
#include "text_input.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct decimal_case {
    std::string text;
    std::string extended;  // 80-bit pattern in hex, or "overflow"
    std::uint32_t single;
};

constexpr const char* fixture = DECIMAL_FIXTURE;

// The fixture's cases, split by whether the nearest extended overflows.
// Each test first checks that its share of the cases is there, so that a
// missing or truncated fixture fails instead of passing with nothing
// checked.
struct reference {
    std::vector<decimal_case> in_range;
    std::vector<decimal_case> overflowing;
};

reference read_reference() {
    reference cases;
    for (const fixture_row& row : read_fixture(fixture)) {
        decimal_case c{row.at(0), row.at(1),
                       static_cast<std::uint32_t>(std::stoul(row.at(2), nullptr, 16))};
        (c.extended == "overflow" ? cases.overflowing : cases.in_range).push_back(c);
    }
    return cases;
}

const reference& reference_cases() {
    static const reference cases = read_reference();
    return cases;
}

// The text as the scanner reads it, split into the decimal record.
decimal parse(const std::string& text) {
    decimal d;
    std::size_t k = 0;
    if (text[k] == '-' || text[k] == '+') d.negative = text[k++] == '-';
    bool after_point = false;
    for (; k < text.size() && text[k] != 'e' && text[k] != 'E'; ++k) {
        if (text[k] == '.')
            after_point = true;
        else
            decimal_add_digit(d, text[k] - '0', after_point);
    }
    if (k < text.size()) decimal_scale(d, std::stoll(text.substr(k + 1)));
    return d;
}

TEST(Decimal, NearestExtendedMatchesTheReference) {
    const auto& cases = reference_cases().in_range;
    ASSERT_GT(cases.size(), 200u) << fixture;
    for (const auto& c : cases) {
        unsigned flags = 0;
        EXPECT_EQ(hex_of(decimal_nearest(parse(c.text), flags)), c.extended)
            << c.text.substr(0, 60);
        EXPECT_EQ(flags & softext_overflow, 0u) << c.text.substr(0, 60);
    }
}

TEST(Decimal, StoredSingleMatchesTheReference) {
    const auto& cases = reference_cases().in_range;
    ASSERT_GT(cases.size(), 200u) << fixture;
    for (const auto& c : cases) {
        text_input input(c.text);
        float x = 0;
        ASSERT_TRUE(scan_real(input.stream, x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(x), c.single) << c.text.substr(0, 60);
    }
}

// Beyond the range the conversion gives the infinity and raises overflow;
// the scanner makes the fault of it (ScanRealFault).
TEST(Decimal, OverflowCasesRaiseOverflow) {
    const auto& cases = reference_cases().overflowing;
    ASSERT_FALSE(cases.empty()) << fixture;
    for (const auto& c : cases) {
        unsigned flags = 0;
        const softext_bits value = decimal_nearest(parse(c.text), flags);
        EXPECT_EQ(hex_of(value), c.text[0] == '-' ? "FFFF8000000000000000" : "7FFF8000000000000000")
            << c.text;
        EXPECT_NE(flags & softext_overflow, 0u) << c.text;
    }
}

// The record itself: so many digits kept, then only whether one of the rest
// is nonzero, while every digit before the point still moves it.
TEST(DecimalRecord, KeepsTheFirstDigitsAndNotesTheRest) {
    decimal d;
    for (std::size_t k = 0; k < decimal_max_digits; ++k) decimal_add_digit(d, 7, false);
    ASSERT_TRUE(decimal_full(d));
    EXPECT_EQ(std::string(d.digits, d.count), std::string(decimal_max_digits, '7'));
    decimal_add_digit(d, 0, false);
    EXPECT_FALSE(d.dropped_nonzero);
    decimal_add_digit(d, 3, true);
    EXPECT_TRUE(d.dropped_nonzero);
    EXPECT_EQ(d.count, decimal_max_digits);
    EXPECT_EQ(d.point, static_cast<std::int64_t>(decimal_max_digits) + 1);
}

// A record whose point stands `distance` short of the limit on the side a
// run moves it to: full for dropped digits (upwards), empty for leading
// zeros (downwards).
decimal near_the_limit(bool full, std::int64_t distance) {
    decimal d;
    if (!full) {
        decimal_scale(d, -decimal_point_limit + distance);
        return d;
    }
    while (!decimal_full(d)) decimal_add_digit(d, 1, false);
    decimal_scale(d, decimal_point_limit - d.point - distance);
    return d;
}

// Where the point of near_the_limit(full, distance) ends after a run of
// count digits on the given side of the point, as the digits one by one
// move it (a run too long to go through digit by digit: at the limit).
std::int64_t point_after_digits(bool full, std::int64_t distance, std::uint64_t count,
                                bool after_point) {
    decimal d = near_the_limit(full, distance);
    if (count > 100 && full == after_point) return d.point;
    if (count > 100) return full ? decimal_point_limit : -decimal_point_limit;
    for (std::uint64_t k = 0; k < count; ++k) decimal_add_digit(d, 0, after_point);
    return d.point;
}

TEST(DecimalRecord, RunsMoveThePointAsTheirDigitsOneByOne) {
    for (bool after_point : {false, true})
        for (std::int64_t distance : {0, 1, 2, 5, 100})
            for (std::uint64_t count : {0ull, 1ull, 2ull, 3ull, 6ull, 99ull, 101ull, ~0ull}) {
                decimal zeros = near_the_limit(false, distance);
                decimal_add_leading_zeros(zeros, count, after_point);
                EXPECT_EQ(zeros.point, point_after_digits(false, distance, count, after_point))
                    << "leading zeros " << after_point << " " << distance << " " << count;
                decimal dropped = near_the_limit(true, distance);
                decimal_drop_digits(dropped, count, false, after_point);
                EXPECT_EQ(dropped.point, point_after_digits(true, distance, count, after_point))
                    << "dropped digits " << after_point << " " << distance << " " << count;
                EXPECT_FALSE(dropped.dropped_nonzero);
                decimal_drop_digits(dropped, count, true, after_point);
                EXPECT_TRUE(dropped.dropped_nonzero);
            }
}

struct subtraction {
    bignum a, b, difference;
};

// Borrows that run through several limbs, stop in the middle, or empty the
// top limbs, which must then be trimmed.
TEST(Bignum, SubtractionCarriesEveryBorrow) {
    constexpr std::uint32_t ones = 0xFFFFFFFF;
    const subtraction cases[] = {
        {{0, 0, 0, 1}, {1}, {ones, ones, ones}},
        {{0, 0, 5}, {1, 0, 2}, {ones, ones, 2}},
        {{5, 0, 0, 7}, {6, 1}, {ones, ones - 1, ones, 6}},
        {{0, 1}, {ones}, {1}},
        {{3, 4}, {3, 4}, {}},
        {{ones, ones}, {0, ones}, {ones}},
        {{9}, {}, {9}},
    };
    for (const auto& c : cases) {
        bignum a = c.a;
        bignum_subtract(a, c.b);
        EXPECT_EQ(a, c.difference)
            << testing::PrintToString(c.a) << " - " << testing::PrintToString(c.b);
    }
}

}  // namespace
