// The software extended operations against the x87 unit itself, bit for
// bit and exception for exception, on random and edge operands: signs,
// zeros, infinities, NaNs, exact ties, exponent gaps beyond 64, results near
// overflow and in the denormal range.  The unit runs with every exception
// masked here, so its flags say what a faulting operation raised.
#include "extended/softext_ops.h"
#include "hex.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

namespace {

// This test is built where the unit does the program's arithmetic, so the
// extended type's field conversions are the hardware's.
static_assert(std::is_same_v<ext, long double>, "the reference is the x87 unit");

// The exceptions compared: all but the denormal operand flag, which the C
// library does not report.
constexpr unsigned compared = softext_invalid | softext_divide_by_zero | softext_overflow |
                              softext_underflow | softext_inexact;

unsigned raised_by_unit() {
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    unsigned flags = 0;
    if (raised & FE_INVALID) flags |= softext_invalid;
    if (raised & FE_DIVBYZERO) flags |= softext_divide_by_zero;
    if (raised & FE_OVERFLOW) flags |= softext_overflow;
    if (raised & FE_UNDERFLOW) flags |= softext_underflow;
    if (raised & FE_INEXACT) flags |= softext_inexact;
    return flags;
}

struct outcome {
    std::string value;
    unsigned flags;
    bool operator==(const outcome&) const = default;
};

void PrintTo(const outcome& o, std::ostream* os) { *os << o.value << " flags " << o.flags; }

// Operands of every kind the formats hold, weighted toward the edges.
class operands {
public:
    softext_bits any() {
        const std::uint64_t sig = rng_() | (std::uint64_t{1} << 63);
        const auto sign = static_cast<std::uint16_t>(rng_() & 1 ? 0x8000 : 0);
        switch (rng_() % 16) {
            case 0: return softext_zero(sign != 0);
            case 1: return {std::uint64_t{1} << 63, static_cast<std::uint16_t>(sign | 0x7FFF)};
            case 2:
                return {sig | (std::uint64_t{1} << 62), static_cast<std::uint16_t>(sign | 0x7FFF)};
            case 3:
                return {(sig & ~(std::uint64_t{1} << 62)) | 1,
                        static_cast<std::uint16_t>(sign | 0x7FFF)};
            case 4: return {(sig >> (1 + rng_() % 63)), sign};  // a denormal
            case 5: return {sig, static_cast<std::uint16_t>(sign | (0x7FFE - rng_() % 4))};
            case 6: return {sig, static_cast<std::uint16_t>(sign | (1 + rng_() % 70))};
            case 7: return {(std::uint64_t{1} << 63) | (rng_() & 0xF), exponent_near(sign, 16383)};
            case 8: return {(std::uint64_t{1} << 63) | (rng_() << 60), exponent_near(sign, 16383)};
            default: return {sig, exponent_near(sign, 16383)};
        }
    }

    // A second operand whose exponent lies within 140 of the first's, so
    // that the gaps around 64 and the exact ties come up often.
    softext_bits near(softext_bits a) {
        softext_bits b = any();
        if ((rng_() & 1) && (b.se & 0x7FFF) != 0x7FFF && (b.se & 0x7FFF) != 0 &&
            (a.se & 0x7FFF) != 0x7FFF)
            b.se = exponent_near(b.se & 0x8000, a.se & 0x7FFF);
        return b;
    }

    std::uint64_t bits() { return rng_(); }

private:
    std::uint16_t exponent_near(int sign, int centre) {
        const int e = centre + static_cast<int>(rng_() % 281) - 140;
        return static_cast<std::uint16_t>(sign | (e < 1 ? 1 : e > 0x7FFE ? 0x7FFE : e));
    }
    std::mt19937_64 rng_{20261222};
};

using soft_op = softext_bits (*)(softext_bits, softext_bits, unsigned&);
using unit_op = long double (*)(long double, long double);

struct arithmetic_case {
    const char* name;
    soft_op soft;
    unit_op unit;
};

void PrintTo(const arithmetic_case& c, std::ostream* os) { *os << c.name; }

// The operations held against the unit: the software's and the unit's.
constexpr arithmetic_case arithmetic[] = {
    {"add", softext_add, [](long double a, long double b) { return a + b; }},
    {"sub", softext_sub, [](long double a, long double b) { return a - b; }},
    {"mul", softext_mul, [](long double a, long double b) { return a * b; }},
    {"div", softext_div, [](long double a, long double b) { return a / b; }},
};
constexpr const arithmetic_case& add = arithmetic[0];
constexpr const arithmetic_case& sub = arithmetic[1];

outcome soft_outcome(soft_op op, softext_bits a, softext_bits b) {
    unsigned flags = 0;
    const softext_bits r = op(a, b, flags);
    return {hex_of(r), flags & compared};
}

outcome unit_outcome(unit_op op, softext_bits a, softext_bits b) {
    volatile long double va = ext_from_bits(a), vb = ext_from_bits(b);
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile long double r = op(va, vb);
    const unsigned flags = raised_by_unit();
    return {hex_of(ext_bits(r)), flags};
}

// a op b by the software and by the unit; a difference fails the test and
// counts in failures.
void expect_matches_unit(const arithmetic_case& op, softext_bits a, softext_bits b, int& failures) {
    const outcome soft = soft_outcome(op.soft, a, b), unit = unit_outcome(op.unit, a, b);
    if (soft == unit) return;
    ++failures;
    ADD_FAILURE() << hex_of(a) << ' ' << op.name << ' ' << hex_of(b) << ": software "
                  << testing::PrintToString(soft) << ", unit " << testing::PrintToString(unit);
}

class Arithmetic : public testing::TestWithParam<arithmetic_case> {};

TEST_P(Arithmetic, MatchesTheUnitOnRandomAndEdgeOperands) {
    operands gen;
    int failures = 0;
    for (int k = 0; k < 200000 && failures < 10; ++k) {
        const softext_bits a = gen.any();
        expect_matches_unit(GetParam(), a, gen.near(a), failures);
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, Arithmetic, testing::ValuesIn(arithmetic),
                         [](const testing::TestParamInfo<arithmetic_case>& info) {
                             return std::string(info.param.name);
                         });

// Differences whose top bits cancel: significands within a small distance
// of each other at the same exponent, or 2^63 + x against 2^64 - y one
// exponent below, so that the difference falls anywhere from the full
// width down to the last few bits.  Each is taken as a - b and as
// a + (-b).
TEST(Arithmetic, CancellationMatchesTheUnit) {
    std::mt19937_64 rng(7);
    int failures = 0;
    for (int k = 0; k < 200000 && failures < 10; ++k) {
        const std::uint64_t distance = rng() >> (rng() % 64);
        const auto exponent = static_cast<std::uint16_t>(0x3FFF + rng() % 8);
        softext_bits a, b;
        if (k % 2 == 0) {
            a = {rng() | (std::uint64_t{1} << 63), exponent};
            b = {(a.sig - distance) | (std::uint64_t{1} << 63), exponent};
        } else {
            a = {(std::uint64_t{1} << 63) + (distance & 0xFF), exponent};
            b = {~std::uint64_t{0} - (distance >> 8), static_cast<std::uint16_t>(exponent - 1)};
        }
        expect_matches_unit(sub, a, b, failures);
        expect_matches_unit(add, a, {b.sig, static_cast<std::uint16_t>(b.se | 0x8000)}, failures);
    }
}

// Sums and differences of operands 64 to 128 places apart, where the
// smaller one lies wholly below the larger one's last place: its bits,
// shifted out, decide the rounding (half an ulp exactly, more or less than
// half, a sticky bit alone), for larger significands even and odd, a power
// of two (a difference then borrows into the place below) and all ones (a
// sum carries out).  Each with both signs and both orders.
TEST(Arithmetic, FarApartOperandsRoundByTheBitsShiftedOut) {
    const std::uint64_t one = std::uint64_t{1} << 63;
    const std::uint64_t larger[] = {one, one | 1, one | 2, ~std::uint64_t{0}, 0xC000000000000000u};
    const std::uint64_t smaller[] = {one, one | 1, ~std::uint64_t{0}, 0xC000000000000000u,
                                     0xA5A5A5A5A5A5A5A5u};
    const int distances[] = {64, 65, 96, 127, 128};
    int failures = 0;
    for (const int d : distances)
        for (const std::uint64_t la : larger)
            for (const std::uint64_t sb : smaller)
                for (const int sign : {0x0000, 0x8000}) {
                    const int e = 0x3FFF;
                    const softext_bits a = {la, static_cast<std::uint16_t>(e)},
                                       b = {sb, static_cast<std::uint16_t>(sign | (e - d))};
                    for (const arithmetic_case* op : {&add, &sub}) {
                        expect_matches_unit(*op, a, b, failures);
                        expect_matches_unit(*op, b, a, failures);
                    }
                }
}

// Ordered comparison: a NaN on either side raises invalid, as the
// program's loop test does.
TEST(Compare, OrdersAsTheUnitAndRaisesInvalidOnNaN) {
    operands gen;
    for (int k = 0; k < 100000; ++k) {
        const softext_bits a = gen.any();
        const softext_bits b = gen.near(a);
        unsigned flags = 0;
        const bool soft = softext_greater(a, b, flags);
        const bool nan = softext_is_nan(a) || softext_is_nan(b);
        EXPECT_EQ(flags, nan ? softext_invalid : 0u) << hex_of(a) << " > " << hex_of(b);
        if (!nan) {
            EXPECT_EQ(soft, ext_from_bits(a) > ext_from_bits(b)) << hex_of(a) << " > " << hex_of(b);
        }
    }
}

// Operands at the edges of a narrower format's range: exponents beside its
// largest and its least normal one, with significands that round to its
// precision exactly, by a tie either way, and just beside a tie.
template <class Narrow>
std::vector<softext_bits> narrowing_edges() {
    constexpr int precision = std::numeric_limits<Narrow>::digits;
    constexpr std::uint64_t top = ~std::uint64_t{0} << (64 - precision),
                            half = std::uint64_t{1} << (63 - precision);
    constexpr std::uint64_t least = std::uint64_t{1} << 63;
    const std::uint64_t sigs[] = {~std::uint64_t{0},
                                  top,
                                  top | half,
                                  (top | half) - 1,
                                  top | half | 1,
                                  top - half,
                                  least,
                                  least | 1,
                                  least | half,
                                  least | half | 1,
                                  (least + 2 * half) | half};
    std::vector<softext_bits> edges;
    for (const int centre : {std::numeric_limits<Narrow>::max_exponent - 1,
                             std::numeric_limits<Narrow>::min_exponent - 1})
        for (int e = centre - 3; e <= centre + 3; ++e)
            for (const std::uint64_t sig : sigs)
                for (const int sign : {0, 0x8000})
                    edges.push_back({sig, static_cast<std::uint16_t>(sign | (16383 + e))});
    return edges;
}

template <class Narrow, class Soft>
void expect_narrowing_matches(Soft soft_narrow, const char* name) {
    operands gen;
    int failures = 0;
    const std::vector<softext_bits> edges = narrowing_edges<Narrow>();
    for (std::size_t k = 0; k < 200000 + edges.size() && failures < 10; ++k) {
        const softext_bits a = k < edges.size() ? edges[k] : gen.any();
        unsigned flags = 0;
        const Narrow soft = soft_narrow(a, flags);
        volatile long double va = ext_from_bits(a);
        std::feclearexcept(FE_ALL_EXCEPT);
        volatile Narrow unit = static_cast<Narrow>(va);
        const unsigned unit_flags = raised_by_unit();
        const Narrow unit_value = unit;
        if (std::memcmp(&soft, &unit_value, sizeof soft) == 0 && (flags & compared) == unit_flags)
            continue;
        ++failures;
        ADD_FAILURE() << name << ' ' << hex_of(a) << ": flags " << (flags & compared) << " vs "
                      << unit_flags;
    }
}

TEST(Narrowing, ToSingleMatchesTheUnit) {
    expect_narrowing_matches<float>(softext_to_float, "to_float");
}
TEST(Narrowing, ToDoubleMatchesTheUnit) {
    expect_narrowing_matches<double>(softext_to_double, "to_double");
}

// The widening of the single or double of the given bits: bits and flags
// as the unit's.  The value stays in memory until the unit loads it: on
// i386 a copy through the unit's registers would quiet a signalling NaN,
// raising invalid before the widening under test.
template <class Narrow, class Bits, class Soft>
void expect_widening_matches(Bits bits, Soft soft_widen) {
    Narrow value;
    std::memcpy(&value, &bits, sizeof value);
    unsigned flags = 0;
    const softext_bits soft = soft_widen(value, flags);
    const volatile Narrow* const in_memory = &value;
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile long double unit = *in_memory;
    EXPECT_EQ(hex_of(soft), hex_of(ext_bits(unit))) << std::hexfloat << value;
    EXPECT_EQ(flags & compared, raised_by_unit()) << std::hexfloat << value;
}

TEST(Widening, FromEveryKindOfSingleAndDouble) {
    operands gen;
    for (int k = 0; k < 200000; ++k) {
        const std::uint64_t bits = gen.bits();
        // Exponent fields spread over all values, the all-ones and zero
        // fields (NaNs, infinities, denormals) included.
        const auto single_bits =
            static_cast<std::uint32_t>((bits >> 32) ^ (k % 4 == 0 ? 0x7F800000u : 0));
        const std::uint64_t double_bits = k % 4 == 1   ? bits | 0x7FF0000000000000u
                                          : k % 4 == 2 ? bits & 0x800FFFFFFFFFFFFFu
                                                       : bits;
        expect_widening_matches<float>(single_bits, softext_from_float);
        expect_widening_matches<double>(double_bits, softext_from_double);
    }
}

TEST(Widening, FromEverySixteenBitInteger) {
    for (int i = -32768; i <= 32767; ++i) {
        const auto v = static_cast<std::int16_t>(i);
        volatile long double unit = v;
        EXPECT_EQ(hex_of(softext_from_int16(v)), hex_of(ext_bits(unit))) << i;
    }
}

}  // namespace
