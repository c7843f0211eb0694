// The page's table of passes: the refinement's observer hands each pass to
// the page's JavaScript (web/library.js), which shows the table and the
// pictures (web/passes.js).  And the program's own arithmetic for the
// pictures: f, and the abscissas of a pass, as the refinement computes
// them.
#include "program/web/pass_view.h"

#include "extended/ext.h"
#include "program/error_split.h"
#include "program/integrand.h"
#include "program/pass_lesson.h"
#include "program/rectangle_rule.h"
#include "program/true_value.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <limits>

// The page's functions for the passes, written in JavaScript
// (web/library.js).
extern "C" {
// The refinement begins: the count read, the precision and the true value
// of the integral to 20 significant digits.
void seven_three_passes_begin(int n, float eps, const char* true_value);
// A pass has ended: its count, its sum, the difference that the stopping
// test compared with the precision (for the first pass, the sum less 0),
// the sum's error against the true value and its two parts (the exact
// rule's error, the method's, and the computed sum less the exact rule's,
// the rounding's), whether it is the first pass, and what follows it (0:
// another pass, 1: none, the test is met, 2: none, the count would pass
// 32767); then the order of the method's error from the pass before, the
// method's error predicted from the ends, and the extrapolated sum
// (pass_lesson.h), each not a number where the table leaves it blank.
void seven_three_pass(int n, float sum, double difference, double error, double method,
                      double rounding, int first, int outcome, double order, double predicted,
                      double extrapolated);
}

namespace {

pass_trail trail{};

void begin(std::int16_t n, float eps) {
    trail = {};
    seven_three_passes_begin(n, eps, true_value_20_digits);
}

// A blank column, for the page: WebAssembly's arithmetic raises nothing.
double shown(bool has, double value) {
    return has ? value : std::numeric_limits<double>::quiet_NaN();
}

void pass(const pass_report& r) {
    const double error = to_double(widen(r.sum) - true_value());
    const error_split split = split_error(r.n, r.sum);
    const pass_lesson lesson = lesson_of(r, split, trail);
    seven_three_pass(r.n, r.sum, r.difference, error, split.method, split.rounding, r.first ? 1 : 0,
                     static_cast<int>(r.outcome), shown(lesson.has_order, lesson.order),
                     shown(lesson.has_predicted, lesson.predicted),
                     shown(lesson.has_extrapolated, lesson.extrapolated));
}

}  // namespace

const pass_observer pass_view = {begin, pass};

// For the page's pictures, called from JavaScript while the program runs.
extern "C" {
// f(t), the integrand as the program computes it, rounded to double for
// the drawing.
EMSCRIPTEN_KEEPALIVE double seven_three_f(float t) { return to_double(f(t)); }

// The right end of rectangle j (from 0) of a pass of n rectangles (n of 1
// or more), as the refinement computes it.
EMSCRIPTEN_KEEPALIVE float seven_three_abscissa(int n, int j) {
    const float h = step(0.0f, static_cast<std::int16_t>(n));
    return abscissa(static_cast<std::int16_t>(j), h, 0.0f);
}
}
