// The lines are plain ASCII for the shell, each ended by a line feed, with
// blank-separated columns aligned for the widest values: awk '$1 ~ /^-?[0-9]/'
// takes the passes.  The lines that are not passes begin with "#" or are the
// header.
//
// A start of 10 with precision 0.01:
//
//      n             sum       difference            error  true value 5.4195371072969400108
//     10      5.24629641                -     -0.173240702
//     20       5.4143424      0.168045998   -0.00519470389
//     40      5.42093086    0.00658845901    0.00139375513
#include "program/pass_table.h"

#include "extended/ext.h"
#include "platform/fdio.h"
#include "platform/run_end.h"
#include "program/true_value.h"

#include <cfenv>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace {

// Formats like snprintf into text, of size bytes, and returns the length
// written, at most size - 1.  The C library's conversion is no part of the
// program's arithmetic, so the floating-point faults are held off while it
// runs.
__attribute__((format(printf, 3, 0))) std::size_t format_into(char* text, std::size_t size,
                                                              const char* format, va_list args) {
    std::fenv_t held;
    std::feholdexcept(&held);
    const int length = std::vsnprintf(text, size, format, args);
    std::fesetenv(&held);
    if (length < 0) return 0;
    return static_cast<std::size_t>(length) < size ? static_cast<std::size_t>(length) : size - 1;
}

__attribute__((format(printf, 3, 4))) void format(char* text, std::size_t size, const char* format,
                                                  ...) {
    va_list args;
    va_start(args, format);
    format_into(text, size, format, args);
    va_end(args);
}

// Formats a line like printf and writes it to standard error.
__attribute__((format(printf, 1, 2))) void write_line(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    const std::size_t length = format_into(line, sizeof line, format, args);
    va_end(args);
    if (const int error = write_all(2, line, length))
        system_failure("cannot write standard error", error);
}

void begin(std::int16_t n, float /*eps*/) {
    write_line("%6s %15s %16s %16s  true value %s\n", "n", "sum", "difference", "error",
               true_value_20_digits);
    if (n == 0) write_line("# a count of 0: the step of the first pass divides by zero\n");
}

// 2 * n as the program doubles it, a 16-bit shift.
std::int16_t doubled(std::int16_t n) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(n) << 1);
}

void pass(const pass_report& r) {
    char difference[32] = "-";
    if (!r.first) format(difference, sizeof difference, "%.9g", r.difference);
    const double error = to_double(widen(r.sum) - true_value());
    write_line("%6d %15.9g %16s %16.9g\n", r.n, static_cast<double>(r.sum), difference, error);

    if (r.n < 1) write_line("# a count below 1 sums no rectangles\n");
    if (r.outcome == pass_outcome::count_limit)
        write_line(
            "# stopped by the count: 2 * %d would pass 32767, and the last two passes "
            "still differ by more than the precision\n",
            r.n);
    if (r.outcome == pass_outcome::next && doubled(r.n) != 2 * r.n)
        write_line("# the next count, 2 * %d, wraps to %d in 16 bits%s\n", r.n, doubled(r.n),
                   doubled(r.n) == 0 ? ": its step divides by zero" : "");
}

}  // namespace

const pass_observer pass_table = {begin, pass};
