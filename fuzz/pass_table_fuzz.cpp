// The table of passes (--passes) on arbitrary starts: the input's first two
// bytes are the count and its next four the precision's bits, and the
// refinement runs from them with the table observing it, standard error
// an anonymous file.  The table is held to what it promises a reader: every
// line within 80 columns and ended by a line feed; the lines whose first
// field is a number (awk '$1 ~ /^-?[0-9]/') are the passes, one for each
// pass that the refinement told of, in order, each of whose eight fields
// reads back to what that pass was: its count, its sum to the bit, its
// difference to the six digits shown, method plus rounding to its error (the
// sum less the true value) to their three digits, the order, the predicted
// error and the extrapolated sum each a number or the blank "-", and the
// extrapolated sum, where it is shown, (4 S(n) - S(n/2)) / 3 of this pass's
// sum and the one before, whose count is half this one's.  A run that
// faults (a count of 0, a precision that is not a number) ends by the fault
// report, after the passes it finished.
#include "memory_file.h"

#include "platform/fpenv.h"
#include "program/pass_table.h"
#include "program/refinement.h"
#include "text/charset.h"

#include <cfenv>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

sigjmp_buf end_of_run;
int saved_err = -1;

// The true value of the integral, near enough for the error's nine digits.
constexpr double true_value = 5.41953710729694001083393;

std::vector<pass_report> told;

void begin(std::int16_t n, float eps) { pass_table.begin(n, eps); }

void pass(const pass_report& report) {
    told.push_back(report);
    pass_table.pass(report);
}

const pass_observer recording = {begin, pass};

// x reads back as wanted to the significant digits that it was written with.
bool near(double x, double wanted, double relative) {
    return std::fabs(x - wanted) <= relative * std::fabs(wanted) + 2e-15;
}

bool is_pass_line(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    const std::size_t digit = line[first] == '-' ? first + 1 : first;
    return digit < line.size() && line[digit] >= '0' && line[digit] <= '9';
}

// A field that is blank ("-") or reads wholly as a number.
bool blank_or_number(const std::string& field) {
    if (field == "-") return true;
    char* end = nullptr;
    std::strtod(field.c_str(), &end);
    return end != field.c_str() && *end == '\0';
}

bool pass_line_reads_back(const std::string& line, const pass_report& r,
                          const pass_report* before) {
    std::istringstream fields(line);
    std::string n, sum, difference, method, rounding, order, predicted, extrapolated, more;
    if (!(fields >> n >> sum >> difference >> method >> rounding >> order >> predicted >>
          extrapolated) ||
        (fields >> more))
        return false;
    if (std::stol(n) != r.n) return false;
    const float sum_read = std::strtof(sum.c_str(), nullptr);
    if (std::memcmp(&sum_read, &r.sum, sizeof sum_read) != 0) return false;
    if (!near(std::strtod(difference.c_str(), nullptr), r.difference, 1e-5)) return false;
    const double error = static_cast<double>(r.sum) - true_value;
    const double method_read = std::strtod(method.c_str(), nullptr);
    const double rounding_read = std::strtod(rounding.c_str(), nullptr);
    if (std::fabs(method_read + rounding_read - error) >
        6e-3 * (std::fabs(method_read) + std::fabs(rounding_read)) + 1e-8 * std::fabs(error) +
            2e-15)
        return false;
    if (!blank_or_number(order) || !blank_or_number(predicted) || !blank_or_number(extrapolated))
        return false;
    if (extrapolated == "-") return true;
    // Shown only where the pass before had half the count.
    if (before == nullptr || 2 * static_cast<int>(before->n) != static_cast<int>(r.n)) return false;
    const double wanted =
        (4.0 * static_cast<double>(r.sum) - static_cast<double>(before->sum)) / 3.0;
    return near(std::strtod(extrapolated.c_str(), nullptr), wanted, 1e-8);
}

void check_table(const std::string& table) {
    if (!table.empty() && table.back() != '\n') std::abort();
    std::istringstream lines(table);
    std::size_t passes = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 80) std::abort();
        if (!is_pass_line(line)) continue;
        if (passes == told.size()) std::abort();
        const pass_report* before = passes > 0 ? &told[passes - 1] : nullptr;
        if (!pass_line_reads_back(line, told[passes], before)) std::abort();
        ++passes;
    }
    if (passes != told.size()) std::abort();
}

}  // namespace

// The fault report's end comes back here instead of ending the process.
void end_run(int) { siglongjmp(end_of_run, 1); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("LC_ALL", "C", 1);  // the notes in English, in ASCII
    saved_err = dup(2);
    charset_setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return 0;
    std::int16_t n;
    float eps;
    std::memcpy(&n, data, sizeof n);
    std::memcpy(&eps, data + 2, sizeof eps);
    told.clear();
    const int err = memory_file("err");
    dup2(err, 2);
    fp_establish();
    if (sigsetjmp(end_of_run, 1) == 0) {
        refine(n, eps, &recording);
        fp_sync();
    }
    std::fesetenv(FE_DFL_ENV);
    dup2(saved_err, 2);
    const std::string table = memory_file_contents(err);
    close(err);
    check_table(table);
    return 0;
}
