/*
 * Arithmetic on non-negative integers of unbounded size, held as 32-bit limbs, the lowest first. A
 * number is built from decimal digits, scaled in place by powers of 5 and 2, compared or
 * subtracted, and read out as a 128-bit window. Zero is the empty vector and the top limb is
 * otherwise nonzero; bit length and comparison rely on this, so operations that can clear the top
 * limbs trim them.
 */
#include "scan/bignum.h"

namespace {

void trim(bignum& a) {
    while (!a.empty() && a.back() == 0) a.pop_back();
}

// Sets a to a * factor + addend. The 64-bit product cannot overflow, as (2^32 - 1)^2 + (2^32 - 1)
// is below 2^64. An empty a simply becomes the addend.
void multiply_add_small(bignum& a, std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : a) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) a.push_back(static_cast<std::uint32_t>(carry));
}

bool bit_at(const bignum& a, std::int64_t k) {
    const auto limb = static_cast<std::size_t>(k / 32);
    return limb < a.size() && ((a[limb] >> (k % 32)) & 1u) != 0;
}

}  // namespace

bignum bignum_from_digits(std::string_view digits) {
    bignum a;
    // Nine digits at a time: 10^9 fits a limb.
    std::size_t k = 0;
    while (k < digits.size()) {
        // The scale follows the digits taken, so a short last chunk fits too: "12345678901" gives
        // 123456789, then * 100 + 1.
        std::uint32_t chunk = 0, scale = 1;
        for (int taken = 0; taken < 9 && k < digits.size(); ++taken, ++k) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[k] - '0');
            scale *= 10;
        }
        multiply_add_small(a, scale, chunk);
    }
    trim(a);
    return a;
}

void bignum_multiply_pow5(bignum& a, std::int64_t exponent) {
    constexpr std::uint32_t five_13 = 1220703125;  // the largest power of 5 in a limb
    // An exponent of 30 takes two products by 5^13, then one by 5^4 = 625.
    for (; exponent >= 13; exponent -= 13) multiply_add_small(a, five_13, 0);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 5;
    multiply_add_small(a, rest, 0);
    trim(a);
}

void bignum_shift_left(bignum& a, std::int64_t bits) {
    if (a.empty() || bits <= 0) return;
    const auto limbs = static_cast<std::size_t>(bits / 32);
    const int rest = static_cast<int>(bits % 32);
    // Without this test a whole-limb shift would shift a 32-bit limb by 32, which is undefined.
    if (rest != 0) {
        std::uint32_t carry = 0;
        for (auto& limb : a) {
            const std::uint32_t next = limb >> (32 - rest);
            limb = (limb << rest) | carry;
            carry = next;
        }
        if (carry != 0) a.push_back(carry);
    }
    a.insert(a.begin(), limbs, 0);
}

void bignum_shift_right_1(bignum& a) {
    for (std::size_t k = 0; k < a.size(); ++k) {
        const std::uint32_t high = k + 1 < a.size() ? a[k + 1] << 31 : 0;
        a[k] = (a[k] >> 1) | high;
    }
    trim(a);
}

std::int64_t bignum_bit_length(const bignum& a) {
    if (a.empty()) return 0;
    std::int64_t bits = static_cast<std::int64_t>(a.size() - 1) * 32;
    for (std::uint32_t top = a.back(); top != 0; top >>= 1) ++bits;
    return bits;
}

int bignum_compare(const bignum& a, const bignum& b) {
    // More limbs means larger only because neither top limb is zero.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t k = a.size(); k-- > 0;)
        if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
    return 0;
}

// Needs a >= b: b's length bounds the first loop's reads of a, and a last borrow would be lost.
void bignum_subtract(bignum& a, const bignum& b) {
    std::uint64_t borrow = 0;
    std::size_t k = 0;
    for (; k < b.size(); ++k) {
        // Modulo 2^64: the low word is the limb's difference, and the high
        // word is all ones exactly when the limb had to borrow.
        const std::uint64_t d = std::uint64_t{a[k]} - b[k] - borrow;
        a[k] = static_cast<std::uint32_t>(d);
        borrow = d >> 63;
    }
    // Past b's limbs a borrow goes on only through zero limbs.
    for (; borrow != 0 && k < a.size(); ++k) borrow = a[k]-- == 0 ? 1 : 0;
    trim(a);
}

// Bits low to low + 127 of a, with the lowest also set if any bit beneath is: 2^130 + 1 with low =
// 3 gives 2^127 + 1.
uint128 bignum_bits_jam(const bignum& a, std::int64_t low) {
    uint128 r = 0;
    for (std::int64_t k = 127; k >= 0; --k) r = (r << 1) | (bit_at(a, low + k) ? 1 : 0);
    bool below = false;
    for (std::int64_t k = 0; k < low && !below; ++k) below = bit_at(a, k);
    return r | (below ? 1 : 0);
}
