// The pair of 64-bit halves that stands in for the built-in 128-bit
// integers on 32-bit targets: against the built-in type where there is one,
// on random operands weighted toward the halves' edges, and on a few
// operands with known results everywhere.
#include "extended/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using pair = uint128_pair;

void expect_halves(pair v, std::uint64_t high, std::uint64_t low, const char* what) {
    EXPECT_EQ(v.high(), high) << what;
    EXPECT_EQ(v.low(), low) << what;
}

TEST(Uint128Pair, KnownResults) {
    const std::uint64_t all = ~std::uint64_t{0};
    // (2^64 - 1)^2 = 2^128 - 2^65 + 1, whose halves are 2^64 - 2 and 1.
    expect_halves(pair::full_product(all, all), all - 1, 1, "max * max");
    expect_halves(pair{all} + 1, 1, 0, "carry into the high half");
    expect_halves(pair::of_halves(1, 0) - 1, 0, all, "borrow from the high half");
    expect_halves(pair{1} << 127, std::uint64_t{1} << 63, 0, "shift to the top");
    // A count of 64 moves the high half down whole; shifting a 64-bit half by 64 would be
    // undefined.
    expect_halves(pair::of_halves(0x8000000000000001u, 0) >> 64, 0, 0x8000000000000001u,
                  "shift by 64");
    // The top digit, 1, crosses into the high half.
    expect_halves(pair{0x123456789ABCDEF0u} << 4, 1, 0x23456789ABCDEF00u, "shift across");
    // 2^127 = 2^63 * (2^64 - 1) + 2^63.
    expect_halves((pair{1} << 127) / pair{all}, 0, std::uint64_t{1} << 63, "top bit / max");
    expect_halves((pair{1} << 127) % pair{all}, 0, std::uint64_t{1} << 63, "top bit % max");
    // 5 * 2^64 + 7 holds 2 * 2^64 twice, which leaves 2^64 + 7: halves 1 and 7.
    expect_halves(pair::of_halves(5, 7) / pair::of_halves(2, 0), 0, 2, "by a wide divisor");
    expect_halves(pair::of_halves(5, 7) % pair::of_halves(2, 0), 1, 7,
                  "by a wide divisor, remainder");
    EXPECT_LT(pair::of_halves(1, 0), pair::of_halves(1, 1));
    // The high half decides first: the largest low half is still below a high half of 1.
    EXPECT_LT(pair{all}, pair::of_halves(1, 0));
    EXPECT_NE(pair::of_halves(1, 0), pair{0});
}

#ifdef __SIZEOF_INT128__

__extension__ typedef unsigned __int128 native;

// The high half is widened before the shift, since a 64-bit value can't be shifted by 64.
native native_of(pair v) { return (native{v.high()} << 64) | v.low(); }

class operands {
public:
    // 64 bits weighted toward the edges: zero, one, all ones, a single
    // bit, a run of low or high bits, or any.
    std::uint64_t half() {
        // Drawn before the case is chosen, so that the shifted cases and the default share it.
        const std::uint64_t any = rng_();
        switch (rng_() % 8) {
            case 0: return 0;
            case 1: return 1;
            case 2: return ~std::uint64_t{0};
            case 3: return std::uint64_t{1} << (rng_() % 64);
            case 4: return any >> (rng_() % 64);
            case 5: return any << (rng_() % 64);
            default: return any;
        }
    }
    // The order in which the two calls run is unspecified, so compilers may swap which half is
    // drawn first.
    pair any() { return pair::of_halves(half(), half()); }
    // From 0 to 127, because the built-in type's shift by 128 or more is undefined.
    int count() { return static_cast<int>(rng_() % 128); }

private:
    // The fixed seed repeats the same sequence of draws on every run, so a failure can be
    // reproduced.
    std::mt19937_64 rng_{20240607};
};

TEST(Uint128Pair, MatchesTheBuiltInType) {
    operands gen;
    for (int k = 0; k < 100000; ++k) {
        const pair a = gen.any(), b = gen.any();
        const native na = native_of(a), nb = native_of(b);
        const int n = gen.count();
        SCOPED_TRACE(::testing::Message()
                     << std::hex << a.high() << ':' << a.low() << ' ' << b.high() << ':' << b.low()
                     << std::dec << " count " << n);
        ASSERT_EQ(native_of(a | b), na | nb);
        ASSERT_EQ(native_of(a & b), na & nb);
        // Sums, differences and products wrap modulo 2^128 in the unsigned built-in type, and the
        // pair must wrap alike.
        ASSERT_EQ(native_of(a + b), na + nb);
        ASSERT_EQ(native_of(a - b), na - nb);
        ASSERT_EQ(native_of(a * b), na * nb);
        ASSERT_EQ(native_of(a << n), na << n);
        ASSERT_EQ(native_of(a >> n), na >> n);
        ASSERT_EQ(a == b, na == nb);
        ASSERT_EQ(a < b, na < nb);
        ASSERT_EQ(a > b, na > nb);
        ASSERT_EQ(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(na));
        const std::uint64_t x = gen.half(), y = gen.half();
        // Widening x first makes the built-in product keep all 128 bits.
        ASSERT_EQ(native_of(pair::full_product(x, y)), native{x} * y);
        ASSERT_EQ(native_of(pair{x} * y), native{x} * y);
        // Zero operands come up often, and dividing the built-in type by zero is undefined.
        if (nb != 0) {
            ASSERT_EQ(native_of(a / b), na / nb);
            ASSERT_EQ(native_of(a % b), na % nb);
        }
        // A divisor of 64 bits, as the division of significands has it.
        if (y != 0) {
            ASSERT_EQ(native_of(a / y), na / y);
            ASSERT_EQ(native_of(a % y), na % y);
        }
        // The compound forms run in sequence on one copy, so the |= starts from the shifted value.
        pair c = a;
        c <<= n;
        ASSERT_EQ(native_of(c), na << n);
        c |= b;
        ASSERT_EQ(native_of(c), (na << n) | nb);
    }
}

#endif

}  // namespace
