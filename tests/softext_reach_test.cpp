// The ranges of exponents by which a computation is shown to keep to the
// short way's window: each operation's range holds what the short way
// gives, at both of its ends, and a computation that could leave the
// window, above it or below, is found to.
#include "extended/softext_reach.h"
#include "extended/softext_fast.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::int32_t bias = softext_bias;
constexpr std::uint64_t one = std::uint64_t{1} << 63;

softext value(std::uint64_t sig, std::int32_t e) { return {{sig, static_cast<std::uint16_t>(e)}}; }
int exponent(softext_fast x) { return (x.bits().se & 0x7FFF) - bias; }

// Operands whose results lie at an end of the operation's range: the
// least and greatest exponent a product, a sum and a difference of
// operands of exponent 0 can have, each one the short way gives (with the
// computation kept to it), and the range the reach gives for them.
TEST(SoftextReach, HoldsWhatTheShortWayGivesAtBothEnds) {
    struct end_case {
        const char* what;
        char op;
        softext a, b;
        bool least;  // the result is at the range's least end, else its greatest
    };
    const std::uint64_t all_ones = ~std::uint64_t{0};
    const end_case cases[] = {
        {"1 * 1", '*', value(one, bias), value(one, bias), true},
        {"(2 - e) * (2 - e)", '*', value(all_ones >> 1 << 1, bias), value(all_ones >> 1 << 1, bias),
         false},
        {"1.5 + 1.5", '+', value(one | (one >> 1), bias), value(one | (one >> 1), bias), false},
        {"(1 + 2^-63) - 1", '-', value(one | 1, bias), value(one, bias), true},
    };
    const softext_reach at_zero(value(one, bias));
    for (const auto& c : cases) {
        softext_fast_detail::spoiled = false;
        const softext_fast a(c.a), b(c.b);
        const softext_fast r = c.op == '*' ? a * b : c.op == '+' ? a + b : a - b;
        const softext_reach reach = c.op == '*'   ? at_zero * at_zero
                                    : c.op == '+' ? at_zero + at_zero
                                                  : at_zero - at_zero;
        ASSERT_FALSE(softext_fast_detail::spoiled) << c.what;
        EXPECT_EQ(exponent(r), c.least ? reach.least : reach.greatest) << c.what;
    }
}

// Computations on normal singles, each at the last step that keeps to the
// window and at the first that leaves it: squares, which double the
// exponents (2^127 squared six times is below 2^8193, seven times not),
// and differences of a value and itself, which can cancel 63 places each
// (2^-126 after 128 of them is above 2^-8191, after 129 not).
softext_reach squared(softext_reach x, int times) {
    for (int i = 0; i < times; ++i) x = x * x;
    return x;
}
softext_reach cancelled(softext_reach x, int times) {
    for (int i = 0; i < times; ++i) x = x - x;
    return x;
}

TEST(SoftextReach, FindsWhereAComputationLeavesTheWindow) {
    const softext_reach single = softext_reach::normal_singles();
    EXPECT_FALSE(squared(single, 6).left_window);
    EXPECT_TRUE(squared(single, 7).left_window);
    EXPECT_FALSE(cancelled(single, 128).left_window);
    EXPECT_TRUE(cancelled(single, 129).left_window);
    // A value at 2^6000 squared: a product of two values in the window
    // that leaves it.  Once left, the record stays with every value
    // computed from it, though that value is back inside.
    const softext_reach high(value(one, bias + 6000)), low(value(one, bias - 6000));
    EXPECT_FALSE((high * low).left_window);
    EXPECT_TRUE((high * high).left_window);
    EXPECT_TRUE((high * high * low).left_window);
    EXPECT_TRUE((cancelled(single, 129) + single).left_window);
}

}  // namespace
