#include "scan/scan.h"

#include "platform/run_end.h"
#include "scan/decimal.h"
#include "scan/scan_space.h"

namespace {

// The exponent's digits stop counting here: any larger exponent already
// puts every number beyond the extended range or below it.
constexpr std::int64_t exponent_limit = 1'000'000'000'000'000;

// Reads the digits of an exponent after its letter; c is the first
// character after the letter.  Returns the character after the exponent.
int read_exponent(instream& in, int c, decimal& d) {
    const bool negative = c == '-';
    if (c == '-' || c == '+') c = in_getc(in);
    std::int64_t exponent = 0;
    for (; is_digit(c); c = in_getc(in))
        if (exponent < exponent_limit) exponent = exponent * 10 + (c - '0');
    decimal_scale(d, negative ? -exponent : exponent);
    return c;
}

// The count of a run of digits stops at the point's limit, where the point
// stops anyway.
void count_digit(std::uint64_t& count) { count += count < decimal_point_limit; }

// Zeros before any nonzero digit only move the point (after it).
int read_leading_zeros(instream& in, int c, decimal& d, bool after_point) {
    std::uint64_t count = 0;
    for (; c == '0'; c = in_getc(in)) count_digit(count);
    decimal_add_leading_zeros(d, count, after_point);
    return c;
}

// Past the kept digits only two things count: whether any digit is
// nonzero, and how many there are (before the point, they move it).
int read_dropped_digits(instream& in, int c, decimal& d, bool after_point) {
    unsigned nonzero = 0;  // the digits' values ORed
    std::uint64_t count = 0;
    for (; is_digit(c); c = in_getc(in)) {
        nonzero |= static_cast<unsigned>(c - '0');
        count_digit(count);
    }
    decimal_drop_digits(d, count, nonzero != 0, after_point);
    return c;
}

// Reads a run of mantissa digits, before or after the point, into d; c is
// the first character.  Returns the character after the run.
template <bool after_point>
int read_digits(instream& in, int c, decimal& d) {
    if (d.count == 0) c = read_leading_zeros(in, c, d, after_point);
    for (; is_digit(c) && !decimal_full(d); c = in_getc(in))
        decimal_add_digit(d, c - '0', after_point);
    return is_digit(c) ? read_dropped_digits(in, c, d, after_point) : c;
}

}  // namespace

bool scan_real(instream& in, float& x) {
    // The digits take 12 KB: kept off the stack, which may be small, and
    // reused, since one number is scanned at a time.
    static decimal d;
    decimal_clear(d);
    int c = skip_space(in);
    d.negative = c == '-';
    if (c == '-' || c == '+') c = in_getc(in);

    bool any_digit = is_digit(c);
    c = read_digits<false>(in, c, d);
    if (c == '.') {
        c = in_getc(in);
        any_digit = any_digit || is_digit(c);
        c = read_digits<true>(in, c, d);
    }
    if (!any_digit) {
        in_ungetc(in, c);
        return false;
    }
    // An exponent letter with no digits after it adds nothing.
    if (c == 'e' || c == 'E') c = read_exponent(in, in_getc(in), d);
    in_ungetc(in, c);

    unsigned flags = 0;
    const softext_bits value = decimal_nearest(d, flags);
    if (flags & softext_overflow) fp_fault(fp_overflow);
    x = scanned_single(value);
    return true;
}
