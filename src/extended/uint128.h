// The 128-bit unsigned integers of the software type's working width.
//
// A 64-bit target of GCC or Clang has them built in (unsigned __int128);
// a 32-bit one does not (wasm32 not at speed), and there uint128_pair
// stands in: two 64-bit halves with the operations the rounding, the
// arithmetic and the decimal conversion use, each giving the built-in
// type's result modulo 2^128.
// The pair is defined everywhere, so that a 64-bit build can hold it
// against the built-in type; SEVEN_THREE_UINT128_PAIR picks it there too.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

class uint128_pair {
public:
    constexpr uint128_pair() = default;
    // From a 64-bit value, implicitly, as the built-in type converts.
    constexpr uint128_pair(std::uint64_t low) : hi_{0}, lo_{low} {}
    static constexpr uint128_pair of_halves(std::uint64_t high, std::uint64_t low) {
        uint128_pair r;
        r.hi_ = high;
        r.lo_ = low;
        return r;
    }

    // The low 64 bits, as a cast of the built-in type gives them.
    constexpr explicit operator std::uint64_t() const { return lo_; }
    constexpr std::uint64_t high() const { return hi_; }
    constexpr std::uint64_t low() const { return lo_; }

    // High half first: the halves order as the whole does.
    friend constexpr bool operator==(const uint128_pair&, const uint128_pair&) = default;
    friend constexpr std::strong_ordering operator<=>(const uint128_pair&,
                                                      const uint128_pair&) = default;

    friend constexpr uint128_pair operator|(uint128_pair a, uint128_pair b) {
        return of_halves(a.hi_ | b.hi_, a.lo_ | b.lo_);
    }
    friend constexpr uint128_pair operator&(uint128_pair a, uint128_pair b) {
        return of_halves(a.hi_ & b.hi_, a.lo_ & b.lo_);
    }
    friend constexpr uint128_pair operator+(uint128_pair a, uint128_pair b) {
        const std::uint64_t low = a.lo_ + b.lo_;
        return of_halves(a.hi_ + b.hi_ + (low < a.lo_ ? 1 : 0), low);
    }
    friend constexpr uint128_pair operator-(uint128_pair a, uint128_pair b) {
        return of_halves(a.hi_ - b.hi_ - (a.lo_ < b.lo_ ? 1 : 0), a.lo_ - b.lo_);
    }
    // count from 0 to 127, as for the built-in type; beyond it, 0.
    friend constexpr uint128_pair operator<<(uint128_pair a, int count) {
        if (count <= 0) return a;
        if (count >= 128) return {};
        if (count >= 64) return of_halves(a.lo_ << (count - 64), 0);
        return of_halves((a.hi_ << count) | (a.lo_ >> (64 - count)), a.lo_ << count);
    }
    friend constexpr uint128_pair operator>>(uint128_pair a, int count) {
        if (count <= 0) return a;
        if (count >= 128) return {};
        if (count >= 64) return of_halves(0, a.hi_ >> (count - 64));
        return of_halves(a.hi_ >> count, (a.lo_ >> count) | (a.hi_ << (64 - count)));
    }
    friend constexpr uint128_pair operator*(uint128_pair a, uint128_pair b) {
        const uint128_pair low = full_product(a.lo_, b.lo_);
        return of_halves(low.hi_ + a.hi_ * b.lo_ + a.lo_ * b.hi_, low.lo_);
    }
    friend constexpr uint128_pair operator/(uint128_pair a, uint128_pair b) {
        uint128_pair remainder;
        return divide(a, b, remainder);
    }
    friend constexpr uint128_pair operator%(uint128_pair a, uint128_pair b) {
        uint128_pair remainder;
        divide(a, b, remainder);
        return remainder;
    }

    constexpr uint128_pair& operator|=(uint128_pair b) { return *this = *this | b; }
    constexpr uint128_pair& operator<<=(int count) { return *this = *this << count; }

    // a * b in full, from 32-bit pieces.
    static constexpr uint128_pair full_product(std::uint64_t a, std::uint64_t b) {
        constexpr std::uint64_t mask = 0xFFFFFFFFu;
        const std::uint64_t a0 = a & mask, a1 = a >> 32, b0 = b & mask, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & mask) + (p10 & mask);
        return of_halves(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
                         (middle << 32) | (p00 & mask));
    }

private:
    // (high * 2^64 + low) / divisor for high < divisor, so that the
    // quotient fits in 64 bits: two steps of long division by 32-bit
    // digits, the divisor normalized first (Knuth's algorithm D).
    static constexpr std::uint64_t divide_by_64(std::uint64_t high, std::uint64_t low,
                                                std::uint64_t divisor, std::uint64_t& remainder) {
        constexpr std::uint64_t base = std::uint64_t{1} << 32;
        const int s = std::countl_zero(divisor);
        divisor <<= s;
        const std::uint64_t d1 = divisor >> 32, d0 = divisor & (base - 1);
        const std::uint64_t top = s == 0 ? high : (high << s) | (low >> (64 - s));
        const std::uint64_t rest = low << s;
        const std::uint64_t n1 = rest >> 32, n0 = rest & (base - 1);

        std::uint64_t q1 = top / d1, r = top - q1 * d1;
        while (q1 >= base || q1 * d0 > base * r + n1) {
            --q1;
            r += d1;
            if (r >= base) break;
        }
        const std::uint64_t middle =
            top * base + n1 - q1 * divisor;  // exact modulo 2^64: below divisor
        std::uint64_t q0 = middle / d1;
        r = middle - q0 * d1;
        while (q0 >= base || q0 * d0 > base * r + n0) {
            --q0;
            r += d1;
            if (r >= base) break;
        }
        remainder = (middle * base + n0 - q0 * divisor) >> s;
        return q1 * base + q0;
    }

    // a / b, and a % b into remainder; b is not 0.
    static constexpr uint128_pair divide(uint128_pair a, uint128_pair b, uint128_pair& remainder) {
        if (b.hi_ == 0) {
            // The high half by itself, then the rest below the divisor.
            const std::uint64_t q_high = a.hi_ / b.lo_;
            std::uint64_t r = 0;
            const std::uint64_t q_low = divide_by_64(a.hi_ % b.lo_, a.lo_, b.lo_, r);
            remainder = uint128_pair{r};
            return of_halves(q_high, q_low);
        }
        // A divisor of more than 64 bits: a quotient below 2^64, found
        // bit by bit.
        uint128_pair q, r = a;
        const int shift = std::countl_zero(b.hi_) - std::countl_zero(a.hi_);
        for (int k = shift; k >= 0; --k) {
            const uint128_pair step = b << k;
            if (r >= step) {
                r = r - step;
                q = q | (uint128_pair{1} << k);
            }
        }
        remainder = r;
        return q;
    }

    std::uint64_t hi_ = 0;
    std::uint64_t lo_ = 0;
};

// WebAssembly's wasm32 has the built-in type too, but no 128-bit product:
// the compiler calls a library routine for each, and the pair's four
// 64-bit products in line cost a third less in a deep run.
#if defined(__SIZEOF_INT128__) && !defined(SEVEN_THREE_UINT128_PAIR) && !defined(__wasm32__)
__extension__ typedef unsigned __int128 uint128;
#else
using uint128 = uint128_pair;
#endif
