// The real scanner on arbitrary bytes, against a slow exact reference in
// GMP rational arithmetic: the text is parsed here by its grammar, its
// value rounded to the nearest extended and from there to single with the
// scanner's range rules, and the scanner must store exactly that single, or
// end with the overflow report exactly when the reference overflows.
#include "platform/fpenv.h"
#include "scan/scan.h"
#include "text_input.h"

#include <gmp.h>

#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

sigjmp_buf after_fault;
int fault_status = 0;

// What the reference makes of the text.
struct expected {
    bool number = false;    // the grammar found a number
    bool overflow = false;  // beyond the extended range: the fault
    float value = 0;
    int next = in_end;  // the character left unread
};

bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The input as the stream delivers it: carriage returns dropped, nothing
// after a Ctrl-Z.
std::string delivered(const std::uint8_t* data, std::size_t size) {
    std::string text;
    for (std::size_t k = 0; k < size && data[k] != 0x1A; ++k)
        if (data[k] != '\r') text += static_cast<char>(data[k]);
    return text;
}

// value = mantissa * 2^exponent, mantissa < 2^64, rounded from num/den to
// `bits` significant bits with the least exponent `least`: nearest, ties to
// even.  Returns false when num is 0.
bool round_rational(const mpz_t num, const mpz_t den, int bits, long least, std::uint64_t& mantissa,
                    long& exponent) {
    if (mpz_sgn(num) == 0) return false;
    // k with 2^(bits-1) <= num / den / 2^k < 2^bits, or the least exponent.
    long k = static_cast<long>(mpz_sizeinbase(num, 2)) - static_cast<long>(mpz_sizeinbase(den, 2)) -
             bits;
    mpz_t q, r, n, d;
    mpz_inits(q, r, n, d, nullptr);
    for (;;) {
        if (k < least) k = least;
        mpz_set(n, num);
        mpz_set(d, den);
        if (k >= 0)
            mpz_mul_2exp(d, d, static_cast<mp_bitcnt_t>(k));
        else
            mpz_mul_2exp(n, n, static_cast<mp_bitcnt_t>(-k));
        mpz_tdiv_qr(q, r, n, d);
        if (mpz_sizeinbase(q, 2) > static_cast<std::size_t>(bits) && mpz_sgn(q) != 0) {
            ++k;
            continue;
        }
        if (k > least && mpz_sizeinbase(q, 2) < static_cast<std::size_t>(bits)) {
            --k;
            continue;
        }
        break;
    }
    // Round: compare twice the remainder with the divisor.
    mpz_mul_2exp(r, r, 1);
    const int side = mpz_cmp(r, d);
    if (side > 0 || (side == 0 && mpz_odd_p(q))) mpz_add_ui(q, q, 1);
    if (mpz_sizeinbase(q, 2) > static_cast<std::size_t>(bits)) {
        mpz_tdiv_q_2exp(q, q, 1);
        ++k;
    }
    mantissa = mpz_get_ui(q);
    exponent = k;
    mpz_clears(q, r, n, d, nullptr);
    return true;
}

// The text's value: sign, digits and a decimal exponent, as exact rational.
float reference_single(bool negative, const std::string& digits, long long exponent10,
                       bool& overflow) {
    const float sign = negative ? -1.0f : 1.0f;
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return sign * 0.0f;
    const std::string significant = digits.substr(first);
    // Written as d.ddd * 10^E.
    const long long e = static_cast<long long>(significant.size()) - 1 + exponent10;
    if (e > 4932) return sign * HUGE_VALF;  // the largest extended: 2^128 and more
    if (e < -4952) return sign * 0.0f;

    mpz_t num, den;
    mpz_inits(num, den, nullptr);
    mpz_set_str(num, significant.c_str(), 10);
    mpz_set_ui(den, 1);
    mpz_t ten;
    mpz_init_set_ui(ten, 10);
    mpz_t scale;
    mpz_init(scale);
    mpz_pow_ui(scale, ten, static_cast<unsigned long>(std::llabs(exponent10)));
    if (exponent10 >= 0)
        mpz_mul(num, num, scale);
    else
        mpz_set(den, scale);

    // Nearest extended: 64 bits, least exponent that of the denormals.
    std::uint64_t m = 0;
    long k = 0;
    round_rational(num, den, 64, -16445, m, k);
    mpz_clears(num, den, ten, scale, nullptr);
    const long top = k + 63 - std::countl_zero(m);  // exponent of the leading bit
    if (top > 16383) {
        overflow = true;
        return 0;
    }
    if (top >= 128) return sign * HUGE_VALF;
    if (top < -149) return sign * 0.0f;

    // The extended m * 2^k to single: 24 bits, denormals down to 2^-149.
    mpz_t xm, one;
    mpz_init_set_ui(xm, m);
    mpz_init_set_ui(one, 1);
    if (k >= 0)
        mpz_mul_2exp(xm, xm, static_cast<mp_bitcnt_t>(k));
    else
        mpz_mul_2exp(one, one, static_cast<mp_bitcnt_t>(-k));
    std::uint64_t sm = 0;
    long sk = 0;
    round_rational(xm, one, 24, -149, sm, sk);
    mpz_clears(xm, one, nullptr);
    if (sk + 64 - std::countl_zero(sm) > 128) return sign * HUGE_VALF;  // rounded up to 2^128
    return sign * static_cast<float>(std::ldexp(static_cast<double>(sm), static_cast<int>(sk)));
}

expected reference(const std::string& text) {
    expected out;
    std::size_t k = 0;
    auto at = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : in_end;
    };
    while (is_space(at(k))) ++k;
    bool negative = at(k) == '-';
    if (at(k) == '-' || at(k) == '+') ++k;
    std::string digits;
    long long fraction = 0;
    while (is_digit(at(k))) digits += text[k++];
    if (at(k) == '.') {
        ++k;
        while (is_digit(at(k))) {
            digits += text[k++];
            ++fraction;
        }
    }
    if (digits.empty()) {
        out.next = at(k);
        return out;
    }
    long long exponent = 0;
    if (at(k) == 'e' || at(k) == 'E') {
        ++k;
        const bool minus = at(k) == '-';
        if (at(k) == '-' || at(k) == '+') ++k;
        while (is_digit(at(k))) {
            if (exponent < 1'000'000'000'000) exponent = exponent * 10 + (at(k) - '0');
            ++k;
        }
        if (minus) exponent = -exponent;
    }
    out.number = true;
    out.next = at(k);
    out.value = reference_single(negative, digits, exponent - fraction, out.overflow);
    return out;
}

}  // namespace

// The fault report ends the run here by coming back to the check.
void end_run(int status) {
    fault_status = status;
    siglongjmp(after_fault, 1);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const expected want = reference(delivered(data, size));
    text_input input(std::string_view(reinterpret_cast<const char*>(data), size));
    float got = 12345.0f;
    fault_status = 0;
    // The report goes to standard error; keep the fuzzer's output readable.
    const int saved_stderr = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    bool stored = false;
    if (sigsetjmp(after_fault, 1) == 0) stored = scan_real(input.stream, got);
    dup2(saved_stderr, 2);
    close(saved_stderr);
    close(null);

    if (want.overflow) {
        if (fault_status != 3) std::abort();
        return 0;
    }
    if (fault_status != 0 || stored != want.number) std::abort();
    if (stored && std::bit_cast<std::uint32_t>(got) != std::bit_cast<std::uint32_t>(want.value))
        std::abort();
    if (in_getc(input.stream) != want.next) std::abort();
    return 0;
}
