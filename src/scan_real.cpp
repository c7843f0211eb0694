#include "scan.h"

#include "decimal.h"
#include "fpenv.h"
#include "scan_space.h"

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

}  // namespace

bool scan_real(instream& in, float& x) {
    decimal d;
    int c = skip_space(in);
    d.negative = c == '-';
    if (c == '-' || c == '+') c = in_getc(in);

    bool any_digit = false;
    for (; is_digit(c); c = in_getc(in)) {
        decimal_add_digit(d, c - '0', false);
        any_digit = true;
    }
    if (c == '.') {
        for (c = in_getc(in); is_digit(c); c = in_getc(in)) {
            decimal_add_digit(d, c - '0', true);
            any_digit = true;
        }
    }
    if (!any_digit) {
        in_ungetc(in, c);
        return false;
    }
    // An exponent letter with no digits after it adds nothing.
    if (c == 'e' || c == 'E') c = read_exponent(in, in_getc(in), d);
    in_ungetc(in, c);

    unsigned flags = 0;
    const x87 value = decimal_nearest(d, flags);
    if (flags & x87_overflow) fp_fault(fp_overflow);
    x = scanned_single(value);
    return true;
}
