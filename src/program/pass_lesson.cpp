#include "program/pass_lesson.h"

#include <cmath>

namespace {

// The pass before is the one of half this count, both of 1 or more.
bool halved_before(const pass_report& r, const pass_trail& trail) {
    return trail.any && r.n >= 2 && trail.n >= 1 && 2 * trail.n == r.n;
}

}  // namespace

pass_lesson lesson_of(const pass_report& r, const error_split& split, pass_trail& trail) {
    pass_lesson lesson{};
    const bool paired = halved_before(r, trail);
    if (r.n >= 1) {
        lesson.has_predicted = true;
        lesson.predicted = predicted_method_error(r.n);
        if (std::fabs(split.rounding) * 10 > std::fabs(split.method))
            trail.rounding_not_small = true;
    }
    // Both errors of the rule are exact and never 0: the ratio of their
    // sizes is finite and positive.
    const bool same_sign = (split.method < 0) == (trail.method < 0);
    if (paired && same_sign && split.method != 0 && trail.method != 0) {
        lesson.has_order = true;
        lesson.order = std::log2(std::fabs(trail.method) / std::fabs(split.method));
    }
    if (paired && !trail.rounding_not_small) {
        lesson.has_extrapolated = true;
        lesson.extrapolated = richardson_sum(r.sum, trail.sum);
    }
    trail.any = true;
    trail.n = r.n;
    trail.sum = r.sum;
    trail.method = split.method;
    return lesson;
}
