// The integrand against values computed independently in exact rational
// arithmetic, bit for bit.
#include "program/integrand.h"
#include "fixture.h"
#include "hex.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds the 80-bit pattern as two integers, so equality is of bits: the two zeros differ, and a
// not-a-number equals its own pattern.
struct extended_bits {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
    bool operator==(const extended_bits&) const = default;
};

extended_bits bits_of(ext x) {
    const softext_bits v = ext_bits(x);
    return {v.se, v.sig};
}

// GoogleTest finds this by argument-dependent lookup and prints a mismatch as 20 hex digits, the
// form the fixture's column has.
void PrintTo(const extended_bits& b, std::ostream* os) {
    char text[32];
    std::snprintf(text, sizeof text, "%04X%016llX", b.sign_exponent,
                  static_cast<unsigned long long>(b.significand));
    *os << text;
}

struct integrand_case {
    float t;
    extended_bits expected;
};

std::vector<integrand_case> reference_cases() {
    std::vector<integrand_case> cases;
    for (const fixture_row& row : read_fixture(FIXTURES_DIR "/integrand.tsv")) {
        const std::string& t_bits = row.at(0);
        const std::string& f_bits = row.at(2);
        integrand_case c{};
        // The column holds the single's bit pattern, not a decimal: 3F800000 becomes 1.0f, with no
        // rounding on the way.
        c.t = std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(t_bits, nullptr, 16)));
        // Four digits of sign and exponent, then the significand: 3FFF8000000000000000 splits into
        // 3FFF and 8000000000000000, which is 1.0.
        c.expected.sign_exponent =
            static_cast<std::uint16_t>(std::stoul(f_bits.substr(0, 4), nullptr, 16));
        c.expected.significand = std::stoull(f_bits.substr(4), nullptr, 16);
        cases.push_back(c);
    }
    return cases;
}

TEST(Integrand, MatchesTheReferenceBitForBit) {
    const auto cases = reference_cases();
    // Without this an empty fixture would pass, the loop having nothing to compare.
    ASSERT_GE(cases.size(), 12u);
    for (const auto& c : cases) EXPECT_EQ(bits_of(f(c.t)), c.expected) << "t = " << c.t;
}

// The step 1/64 is exact in binary, so t meets 0 and both ends exactly, 257 values in all.
TEST(Integrand, IsNeverNegative) {
    // Written so that a not-a-number fails as well as a negative value.
    for (float t = -2.0f; t <= 2.0f; t += 1.0f / 64) {
        const ext value = f(t);
        // Zero is compared by its pattern, so a negative zero fails too.
        EXPECT_TRUE(value > widen(0.0f) || hex_of(value) == hex_of(widen(0.0f)))
            << t << ": " << hex_of(value);
    }
}

}  // namespace
