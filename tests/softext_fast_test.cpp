// The software type's short way against its whole operations, on the
// operands it must hand over: a product below the normal range, a
// denormal or unnormal operand, a sum of operands 64 places apart, a sum
// that cancels, a rounding that carries out of the significand.  Each is
// computed by softext_speculated, which must give the whole operation's
// bits; with the check that hands it over broken, the short way's own
// bits come out instead and differ.  The integrand's runs never take
// these ways, so they are tested here.
#include "extended/softext_fast.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::int32_t bias = softext_bias;
constexpr std::uint64_t one = std::uint64_t{1} << 63;

softext value(std::uint64_t sig, std::int32_t e) { return {{sig, static_cast<std::uint16_t>(e)}}; }

softext_fast fast_product(softext a, softext b) { return softext_fast(a) * softext_fast(b); }
softext whole_product(softext a, softext b) { return a * b; }
softext_fast fast_sum(softext a, softext b) { return softext_fast(a) + softext_fast(b); }
softext whole_sum(softext a, softext b) { return a + b; }
softext_fast fast_difference(softext a, softext b) { return softext_fast(a) - softext_fast(b); }
softext whole_difference(softext a, softext b) { return a - b; }

struct operation_case {
    const char* what;
    char op;  // '*', '+' or '-'
    softext a, b;
};

softext speculated(const operation_case& c) {
    switch (c.op) {
        case '*': return softext_speculated<fast_product, whole_product>(c.a, c.b);
        case '+': return softext_speculated<fast_sum, whole_sum>(c.a, c.b);
        default: return softext_speculated<fast_difference, whole_difference>(c.a, c.b);
    }
}

softext whole(const operation_case& c) {
    switch (c.op) {
        case '*': return whole_product(c.a, c.b);
        case '+': return whole_sum(c.a, c.b);
        default: return whole_difference(c.a, c.b);
    }
}

TEST(SoftextFast, HandsOverWhatItCannotDo) {
    const operation_case cases[] = {
        {"a product below the normal range", '*', value(one, bias - 9000),
         value(one | 5, bias - 8000)},
        {"a product that is a denormal", '*', value(one | 3, bias - 8190),
         value(0xC000000000000000u, bias - 8200)},
        {"a denormal operand", '*', value(0x4000000000000000u, 0), value(one, bias + 100)},
        {"an unnormal operand", '*', value(0x4000000000000001u, bias), value(one, bias)},
        {"operands 64 places apart", '+', value(one, bias), value(one | 1, bias - 64)},
        {"operands 70 places apart", '-', value(one, bias), value(0xF000000000000000u, bias - 70)},
        {"a sum that cancels", '-', value(one | 7, bias), value(one | 7, bias)},
        {"a rounding that carries out", '+', value(~std::uint64_t{1}, bias),
         value(0xC000000000000000u, bias - 63)},
    };
    for (const auto& c : cases) {
        const softext expected = whole(c), got = speculated(c);
        EXPECT_EQ(got.bits.sig, expected.bits.sig) << c.what;
        EXPECT_EQ(got.bits.se, expected.bits.se) << c.what;
    }
}

TEST(SoftextFast, TakesTheShortWayForNormalValues) {
    // 1.5 * 1.25 and 1.5 - 1.25 in the window: the short way's result is
    // kept, and it is the whole operation's.
    const softext a = value(0xC000000000000000u, bias), b = value(0xA000000000000000u, bias);
    softext_fast_detail::window = 0;
    const softext_fast p = fast_product(a, b), d = fast_difference(a, b);
    EXPECT_EQ(softext_fast_detail::window & softext_fast_detail::off_window, 0u);
    EXPECT_EQ(p.bits().sig, whole_product(a, b).bits.sig);
    EXPECT_EQ(p.bits().se, whole_product(a, b).bits.se);
    EXPECT_EQ(d.bits().sig, whole_difference(a, b).bits.sig);
    EXPECT_EQ(d.bits().se, whole_difference(a, b).bits.se);
}

// Values in the window whose product leaves it and whose next product is
// beyond the largest finite value: the whole operations fault there, and
// so must the short way, which sees the first product leave the window.
softext_fast fast_cube(softext a) {
    const softext_fast x(a);
    return (x * x) * x;
}
softext whole_cube(softext a) { return (a * a) * a; }

TEST(SoftextFast, HandsOverAProductThatWillOverflow) {
    const softext x = value(one, bias + 6000);
    EXPECT_EXIT((softext_speculated<fast_cube, whole_cube>(x)), testing::ExitedWithCode(3),
                "Floating point error: Overflow\\.\r?\nAbnormal program termination\r?\n");
}

}  // namespace
