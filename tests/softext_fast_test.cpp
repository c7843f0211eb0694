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

#include <bit>
#include <cstdint>
#include <limits>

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
    softext_fast_detail::spoiled = false;
    const softext_fast p = fast_product(a, b), d = fast_difference(a, b);
    EXPECT_FALSE(softext_fast_detail::spoiled);
    EXPECT_EQ(p.bits().sig, whole_product(a, b).bits.sig);
    EXPECT_EQ(p.bits().se, whole_product(a, b).bits.se);
    EXPECT_EQ(d.bits().sig, whole_difference(a, b).bits.sig);
    EXPECT_EQ(d.bits().se, whole_difference(a, b).bits.se);
}

// Operands in the window at every distance up to 66 places, of either
// sign, with significands of every shape (ones spread at random, runs of
// ones, a single one): each operation the short way, where it keeps to
// it, gives the whole operation's bits, so that every path of its
// normalization and rounding is held to the whole operation's.
TEST(SoftextFast, GivesTheWholeOperationsBits) {
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    const auto next = [&state] {  // xorshift64*
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Du;
    };
    const auto significand = [&next] {
        const std::uint64_t r = next();
        switch (r & 3) {
            case 0: return one | (next() >> (r >> 58));           // a random tail
            case 1: return ~std::uint64_t{0} << ((r >> 2) & 63);  // a run of ones
            case 2: return one | (std::uint64_t{1} << ((r >> 2) & 63));
            default: return one | next();
        }
    };
    int kept = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t r = next();
        const int ea = bias + static_cast<int>(r % 201) - 100;
        const int eb = ea - static_cast<int>((r >> 8) % 67) * (((r >> 16) & 1) ? 1 : -1);
        const softext a = value(significand(), ea | static_cast<int>((r >> 20) & 0x8000)),
                      b = value(significand(), eb | static_cast<int>((r >> 21) & 0x8000));
        for (const char op : {'*', '+', '-'}) {
            const operation_case c{"", op, a, b};
            softext_fast_detail::spoiled = false;
            softext_fast fast;
            switch (op) {
                case '*': fast = fast_product(a, b); break;
                case '+': fast = fast_sum(a, b); break;
                default: fast = fast_difference(a, b);
            }
            if (softext_fast_detail::spoiled) continue;
            ++kept;
            const softext expected = whole(c);
            ASSERT_EQ(fast.bits().sig, expected.bits.sig)
                << std::hex << a.bits.sig << " " << op << " " << b.bits.sig << " at " << std::dec
                << ea - bias << ", " << eb - bias;
            ASSERT_EQ(fast.bits().se, expected.bits.se)
                << std::hex << a.bits.sig << " " << op << " " << b.bits.sig;
        }
    }
    // Most take the short way: the test is of it, not of the hand-over.
    EXPECT_GT(kept, 500000);
}

// A value above the window whose cube is beyond the largest finite value:
// the whole operations fault there, and so must the short way, which
// takes no value from outside its window.
softext_fast fast_cube(softext a) {
    const softext_fast x(a);
    return (x * x) * x;
}
softext whole_cube(softext a) { return (a * a) * a; }

TEST(SoftextFast, HandsOverAProductThatWillOverflow) {
    const softext x = value(one, bias + 9000);
    EXPECT_EXIT((softext_speculated<fast_cube, whole_cube>(x)), testing::ExitedWithCode(3),
                "Floating point error: Overflow\\.\r?\nAbnormal program termination\r?\n");
}

// Singles and doubles taken straight from their bits, against the
// widening: the normal ones the short way, every other kind handed over.
softext_fast fast_from_float(float x) { return softext_fast(x); }
softext whole_from_float(float x) { return widen(x); }
softext_fast fast_from_double(double x) { return softext_fast(x); }
softext whole_from_double(double x) { return widen(x); }

TEST(SoftextFast, TakesSinglesAndDoublesAsTheWideningDoes) {
    const float singles[] = {1.5f,
                             -3.0f,
                             0.001f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::min(),
                             -std::numeric_limits<float>::min(),
                             0.0f,
                             -0.0f,
                             std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    for (const float x : singles) {
        const softext expected = whole_from_float(x),
                      got = softext_speculated<fast_from_float, whole_from_float>(x);
        EXPECT_EQ(got.bits.sig, expected.bits.sig) << x;
        EXPECT_EQ(got.bits.se, expected.bits.se) << x;
    }
    const double doubles[] = {1.346,
                              -0.987,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min(),
                              -0.0,
                              std::numeric_limits<double>::denorm_min(),
                              -std::numeric_limits<double>::infinity()};
    for (const double x : doubles) {
        const softext expected = whole_from_double(x),
                      got = softext_speculated<fast_from_double, whole_from_double>(x);
        EXPECT_EQ(got.bits.sig, expected.bits.sig) << x;
        EXPECT_EQ(got.bits.se, expected.bits.se) << x;
    }
}

// The narrowing to single the short way, against the whole narrowing (with
// its exceptions recorded, not ending the run): roundings to even, up and
// down, a carry into the exponent, and results that are not normal singles
// (below the least normal, beyond the largest finite), which it hands over.
float fast_narrow(softext x) { return to_single(softext_fast(x)); }
float whole_narrow(softext x) {
    unsigned flags = 0;
    return softext_to_float(x.bits, flags);
}

TEST(SoftextFast, NarrowsToSingleAsTheWholeNarrowing) {
    const std::uint64_t half = std::uint64_t{1} << 39;  // half the single's last place
    const std::uint64_t significands[] = {
        one,
        one | half,
        one | (half << 1) | half,
        one | half | 1,
        one | (half - 1),
        ~std::uint64_t{0},
        ~std::uint64_t{0} - half + 1,
        0xA5A5A5A5A5A5A5A5u,
    };
    const int exponents[] = {bias - 127, bias - 126, bias - 1,  bias,
                             bias + 1,   bias + 127, bias + 128};
    for (const std::uint64_t sig : significands)
        for (const int e : exponents)
            for (const int sign : {0, 0x8000}) {
                const softext x = value(sig, sign | e);
                const float expected = whole_narrow(x),
                            got = softext_speculated<fast_narrow, whole_narrow>(x);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
                    << std::hex << sig << " at " << e - bias;
            }
}

// A narrowing that rounds past the largest finite single: the whole
// narrowing faults there, and so must the short way, by handing it over.
float faulting_narrow(softext x) { return to_single(x); }

TEST(SoftextFast, HandsOverANarrowingThatOverflows) {
    const softext x = value(~std::uint64_t{0}, bias + 127);
    EXPECT_EXIT((softext_speculated<fast_narrow, faulting_narrow>(x)), testing::ExitedWithCode(3),
                "Floating point error: Overflow\\.\r?\nAbnormal program termination\r?\n");
}

}  // namespace
