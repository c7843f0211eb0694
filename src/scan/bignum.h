// Unsigned integers of any size, with just what the decimal conversion
// needs: built from decimal digits, scaled by powers of two and five,
// compared, subtracted and read off at the top.
#pragma once

#include "extended/softext_ops.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Little-endian 32-bit limbs, no high zero limbs; zero has none.
using bignum = std::vector<std::uint32_t>;

bignum bignum_from_digits(std::string_view digits);  // '0'..'9' only
void bignum_multiply_pow5(bignum& a, std::int64_t exponent);
void bignum_shift_left(bignum& a, std::int64_t bits);
void bignum_shift_right_1(bignum& a);
std::int64_t bignum_bit_length(const bignum& a);
int bignum_compare(const bignum& a, const bignum& b);  // -1, 0, 1
void bignum_subtract(bignum& a, const bignum& b);      // a >= b

// The 128 bits of a from bit `low` up, with a 1 ORed into the lowest when
// any bit below `low` is set.
uint128 bignum_bits_jam(const bignum& a, std::int64_t low);
