#include "program/pass_table.h"

#include "extended/ext.h"
#include "io/format.h"
#include "io/outstream.h"
#include "io/shell_text.h"
#include "platform/fdio.h"
#include "platform/language.h"
#include "platform/run_end.h"
#include "program/error_split.h"
#include "program/pass_lesson.h"
#include "program/true_value.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <string>

namespace {

// The first failure to write a line, or 0: the rest of the table is then
// not tried, and the run goes on to its answer.
int lost = 0;

// The notes are in the user's language, chosen at the table's start; the
// column names and the numbers are the same in every language, for scripts.
bool russian = false;

// Formats a line like printf and writes it to standard error, in the
// console's character set with the shell's line end.
__attribute__((format(printf, 1, 2))) void write_line(const char* format, ...) {
    if (lost != 0) return;
    va_list args;
    va_start(args, format);
    const std::string line = shell_text(format_text(format, args));
    va_end(args);
    lost = write_all(2, line.data(), line.size());
}

// A text formatted like printf, for a column's cell.
__attribute__((format(printf, 1, 2))) std::string cell(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = format_text(format, args);
    va_end(args);
    return text;
}

// What the run has shown so far: whether the rounding's error has already
// been the larger, the precision, and what the columns need of the passes
// before.
bool rounding_led = false;
float precision = 0;
pass_trail trail{};

void begin(std::int16_t n, float eps) {
    rounding_led = false;
    precision = eps;
    trail = {};
    russian = words_in_russian();
    write_line("# true value %s\n", true_value_20_digits);
    write_line("%6s %12s %11s %9s %9s %5s %9s %12s\n", "n", "sum", "difference", "method",
               "rounding", "order", "predicted", "extrapolated");
    // Before the first pass the test compares 99999997952, i0's start,
    // with the precision: what it finds decides whether a pass is made.
    switch (first_test(eps)) {
        case first_test_outcome::faults:
            write_line(
                russian
                    ? "# точность не число (её не прочитали): первая проверка - ошибка\n"
                    : "# the precision is not a number (none was read): the first test faults\n");
            break;
        case first_test_outcome::no_pass:
            write_line(
                russian ? "# точность 99999997952 (1e11 как single) или больше: проходов нет\n"
                        : "# a precision of 99999997952 (1e11 as single) or more makes no pass\n");
            break;
        case first_test_outcome::pass:
            if (n == 0)
                write_line(russian
                               ? "# число разбиений 0: при вычислении шага первого прохода "
                                 "деление на ноль\n"
                               : "# a count of 0: the step of the first pass divides by zero\n");
            break;
    }
}

void write_pass(const pass_report& r, const error_split& split) {
    const pass_lesson lesson = lesson_of(r, split, trail);
    const std::string order = lesson.has_order ? cell("%.2f", lesson.order) : "-";
    const std::string predicted = lesson.has_predicted ? cell("%.2e", lesson.predicted) : "-";
    const std::string extrapolated =
        lesson.has_extrapolated ? cell("%.9g", lesson.extrapolated) : "-";
    write_line("%6d %12.9g %11.6g %9.2e %9.2e %5s %9s %12s\n", r.n, static_cast<double>(r.sum),
               r.difference, split.method, split.rounding, order.c_str(), predicted.c_str(),
               extrapolated.c_str());
    if (!rounding_led && std::fabs(split.rounding) > std::fabs(split.method)) {
        rounding_led = true;
        write_line(
            russian ? "# при n = %d погрешность округления впервые превысила погрешность метода\n"
                    : "# at n = %d the rounding error first exceeds the method's in size\n",
            r.n);
    }
}

// After the last pass: where the answer's error is more than a precision
// of 0 or more, by how much; that the passes agreed says nothing of it.
void write_answer_error(const pass_report& r, double error) {
    if (std::isnan(precision) || precision < 0 || !(std::fabs(error) > precision)) return;
    if (precision > 0)
        write_line(russian ? "# погрешность ответа, %.3g, больше точности: их отношение %.3g\n"
                           : "# the answer's error, %.3g, is %.3g times the precision\n",
                   error, std::fabs(error) / precision);
    else
        write_line(russian ? "# погрешность ответа, %.3g, больше точности, 0\n"
                           : "# the answer's error, %.3g, exceeds the precision, 0\n",
                   error);
    if (r.outcome != pass_outcome::agreed) return;
    write_line(
        r.first ? (russian ? "# сумма в пределах точности от 0 - не ответ с этой точностью\n"
                           : "# a first sum within the precision of 0 is no answer right to it\n")
                : (russian ? "# два совпавших прохода - не ответ, верный с этой точностью\n"
                           : "# two passes that agree are not an answer right to the precision\n"));
}

// The end of the note on a count that wraps to 0.
const char* divides_by_zero() {
    return russian ? ": деление на ноль" : ": its step divides by zero";
}

void pass(const pass_report& r) {
    const double error = to_double(widen(r.sum) - true_value());
    write_pass(r, split_error(r.n, r.sum));
    if (r.n < 1)
        write_line(russian ? "# при числе разбиений меньше 1 прямоугольники не суммируются\n"
                           : "# a count below 1 sums no rectangles\n");
    if (r.first && r.outcome == pass_outcome::agreed)
        write_line(russian
                       ? "# один проход: его разность (сумма минус 0) не больше точности\n"
                       : "# one pass: its difference, the sum's from 0, is within the precision\n");
    if (!r.first && r.outcome == pass_outcome::agreed)
        write_line(russian
                       ? "# остановлено точностью: разность с предыдущим проходом не больше её\n"
                       : "# stopped by the precision: the difference from the pass before is "
                         "within it\n");
    if (r.outcome == pass_outcome::count_limit)
        write_line(russian
                       ? "# остановлено числом разбиений (2 * %d больше 32767), а не точностью\n"
                       : "# stopped by the count (2 * %d would pass 32767), not by the precision\n",
                   r.n);
    if (r.outcome == pass_outcome::next && doubled_count(r.n) != 2 * r.n)
        write_line(russian ? "# следующее число разбиений, 2 * %d, в 16 битах равно %d%s\n"
                           : "# the next count, 2 * %d, wraps to %d in 16 bits%s\n",
                   r.n, doubled_count(r.n), doubled_count(r.n) == 0 ? divides_by_zero() : "");
    if (r.outcome != pass_outcome::next) write_answer_error(r, error);
}

}  // namespace

const pass_observer pass_table = {begin, pass};

void pass_table_end() {
    if (lost == 0) return;
    out_flush(std_out);
    system_failure("cannot write standard error", lost);
}
