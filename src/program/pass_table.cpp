#include "program/pass_table.h"

#include "extended/ext.h"
#include "io/format.h"
#include "io/outstream.h"
#include "platform/fdio.h"
#include "platform/run_end.h"
#include "program/error_split.h"
#include "program/true_value.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <string>

namespace {

// The first failure to write a line, or 0: the rest of the table is then
// not tried, and the run goes on to its answer.
int lost = 0;

// Formats a line like printf and writes it to standard error.
__attribute__((format(printf, 1, 2))) void write_line(const char* format, ...) {
    if (lost != 0) return;
    va_list args;
    va_start(args, format);
    const std::string line = format_text(format, args);
    va_end(args);
    lost = write_all(2, line.data(), line.size());
}

// Whether the rounding's error has already been the larger in this run.
bool rounding_led = false;

void begin(std::int16_t n, float /*eps*/) {
    rounding_led = false;
    write_line("# true value %s\n", true_value_20_digits);
    write_line("%6s %14s %14s %15s %9s %9s\n", "n", "sum", "difference", "error", "method",
               "rounding");
    if (n == 0) write_line("# a count of 0: the step of the first pass divides by zero\n");
}

void write_pass(const pass_report& r) {
    const double error = to_double(widen(r.sum) - true_value());
    const error_split split = split_error(r.n, r.sum);
    write_line("%6d %14.9g %14.9g %15.9g %9.2e %9.2e\n", r.n, static_cast<double>(r.sum),
               r.difference, error, split.method, split.rounding);
    if (!rounding_led && std::fabs(split.rounding) > std::fabs(split.method)) {
        rounding_led = true;
        write_line("# at n = %d the rounding error first exceeds the method's in size\n", r.n);
    }
}

void pass(const pass_report& r) {
    write_pass(r);
    if (r.n < 1) write_line("# a count below 1 sums no rectangles\n");
    if (r.first && r.outcome == pass_outcome::agreed)
        write_line("# one pass: its difference, the sum's from 0, is within the precision\n");
    if (r.outcome == pass_outcome::count_limit)
        write_line("# stopped by the count (2 * %d would pass 32767), not by the precision\n", r.n);
    if (r.outcome == pass_outcome::next && doubled_count(r.n) != 2 * r.n)
        write_line("# the next count, 2 * %d, wraps to %d in 16 bits%s\n", r.n, doubled_count(r.n),
                   doubled_count(r.n) == 0 ? ": its step divides by zero" : "");
}

}  // namespace

const pass_observer pass_table = {begin, pass};

void pass_table_end() {
    if (lost == 0) return;
    out_flush(std_out);
    system_failure("cannot write standard error", lost);
}
