// Decimal to extended and to single against an exact rational reference
// (make_decimal_cases.py): halfway points, the denormals, the edges of both
// ranges, double rounding, long texts and random numbers.
#include "ext_bits.h"
#include "decimal.h"
#include "scan.h"
#include "scan_source.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct decimal_case {
    std::string text;
    std::string extended;  // 80-bit pattern in hex, or "overflow"
    std::uint32_t single;
};

std::vector<decimal_case> reference_cases() {
    std::ifstream file(FIXTURES_DIR "/decimal.tsv");
    std::vector<decimal_case> cases;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        decimal_case c;
        std::string single;
        fields >> c.text >> c.extended >> single;
        c.single = static_cast<std::uint32_t>(std::stoul(single, nullptr, 16));
        cases.push_back(c);
    }
    return cases;
}


// The text as the scanner reads it, split into the decimal record.
decimal parse(const std::string& text) {
    decimal d;
    std::size_t k = 0;
    if (text[k] == '-' || text[k] == '+') d.negative = text[k++] == '-';
    bool after_point = false;
    for (; k < text.size() && text[k] != 'e' && text[k] != 'E'; ++k) {
        if (text[k] == '.') after_point = true;
        else decimal_add_digit(d, text[k] - '0', after_point);
    }
    if (k < text.size()) decimal_scale(d, std::stoll(text.substr(k + 1)));
    return d;
}

TEST(Decimal, NearestExtendedMatchesTheReference) {
    const auto cases = reference_cases();
    ASSERT_GT(cases.size(), 200u);
    for (const auto& c : cases) {
        if (c.extended == "overflow") continue;
        EXPECT_EQ(hex_of(decimal_to_ext(parse(c.text))), c.extended) << c.text.substr(0, 60);
    }
}

TEST(Decimal, StoredSingleMatchesTheReference) {
    for (const auto& c : reference_cases()) {
        if (c.extended == "overflow") continue;
        text_input input(c.text);
        float x = 0;
        ASSERT_TRUE(scan_real(input.stream, x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(x), c.single) << c.text.substr(0, 60);
    }
}

TEST(Decimal, OverflowCasesFault) {
    for (const auto& c : reference_cases()) {
        if (c.extended != "overflow") continue;
        EXPECT_EXIT(decimal_to_ext(parse(c.text)), testing::ExitedWithCode(3),
                    "Floating point error: Overflow\\.")
            << c.text;
    }
}

}  // namespace
