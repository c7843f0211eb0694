// The integrand against values computed independently in exact rational
// arithmetic, bit for bit.
#include "ext_bits.h"
#include "integrand.h"
#include "power.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct extended_bits {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
    bool operator==(const extended_bits&) const = default;
};

extended_bits bits_of(ext x) {
    const x87 v = to_x87(x);
    return {v.se, v.sig};
}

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
    std::ifstream file(FIXTURES_DIR "/integrand.tsv");
    std::vector<integrand_case> cases;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string t_bits, t_decimal, f_bits;
        fields >> t_bits >> t_decimal >> f_bits;
        integrand_case c{};
        c.t = std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(t_bits, nullptr, 16)));
        c.expected.sign_exponent = static_cast<std::uint16_t>(std::stoul(f_bits.substr(0, 4), nullptr, 16));
        c.expected.significand = std::stoull(f_bits.substr(4), nullptr, 16);
        cases.push_back(c);
    }
    return cases;
}

TEST(Integrand, MatchesTheReferenceBitForBit) {
    const auto cases = reference_cases();
    ASSERT_GE(cases.size(), 12u);
    for (const auto& c : cases)
        EXPECT_EQ(bits_of(f(c.t)), c.expected) << "t = " << c.t;
}

TEST(Integrand, IsNeverNegative) {
    for (float t = -2.0f; t <= 2.0f; t += 1.0f / 64) EXPECT_FALSE(widen(0.0f) > f(t)) << t;
}

// The powers are products rounded to extended in a fixed order; with a
// base whose square is inexact in extended the order shows.
TEST(Power, MultipliesInTheOrderOfBinaryPowering) {
    const double x = 1.0 + 0x1p-40 + 0x1p-52;  // x*x needs 105 bits
    const ext t = widen(x);
    const ext t2 = t * t;
    EXPECT_EQ(hex_of(power(x, 2)), hex_of(t2));
    EXPECT_EQ(hex_of(power(x, 3)), hex_of(t2 * t));
    EXPECT_EQ(hex_of(power(x, 4)), hex_of(t2 * t2));
    EXPECT_EQ(hex_of(power(x, 5)), hex_of((t2 * t2) * t));
    const ext t3 = t2 * t;
    EXPECT_EQ(hex_of(power(x, 6)), hex_of(t3 * t3));
    EXPECT_EQ(hex_of(power(x, 1)), hex_of(t));
}

}  // namespace
