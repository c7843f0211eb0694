/*
 * Accumulates the digits into a capped 64-bit magnitude, then applies the sign and stores the low
 * 16 bits.
 */
#include "scan/scan.h"

#include "scan/scan_space.h"

namespace {
constexpr std::int64_t saturation = std::int64_t{1} << 32;
}  // namespace

bool scan_int(instream& in, std::int16_t& n) {
    int c = skip_space(in);
    const bool negative = c == '-';
    if (c == '-' || c == '+') c = in_getc(in);
    if (!is_digit(c)) {
        in_ungetc(in, c);
        return false;
    }
    std::int64_t magnitude = 0;  // stops growing once it reaches 2^32
    // Digits past the cap are still consumed, so none is left for the next scan.
    for (; is_digit(c); c = in_getc(in))
        if (magnitude < saturation) magnitude = magnitude * 10 + (c - '0');
    in_ungetc(in, c);

    std::int64_t value;  // the 32-bit value
    if (magnitude >= saturation)
        value = negative ? INT32_MIN : INT32_MAX;
    else
        value = negative ? -magnitude : magnitude;
    // 70000 gives 4464; the saturated values give -1 for INT32_MAX and 0 for INT32_MIN.
    n = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
    return true;
}
