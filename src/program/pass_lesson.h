// What a numerical-methods class asks of each pass, beside its error's
// split (error_split.h): the order at which the method's error falls, that
// error predicted from the ends of the interval alone, and the sum
// extrapolated by Richardson's rule.  The table of passes and the page's
// view of them show the same numbers, made here.
#pragma once

#include "program/error_split.h"
#include "program/refinement.h"

#include <cstdint>

// The three columns of a pass; a column whose has_ is false is blank.
struct pass_lesson {
    // log2(|E(n/2)| / |E(n)|), E the method's error: blank at the first
    // pass, where the count before is not n/2 or below 1, and where the
    // method's error changes sign.
    bool has_order;
    double order;
    // The method's error from the ends alone (predicted_method_error):
    // blank for a count below 1, which sums nothing.
    bool has_predicted;
    double predicted;
    // (4 S(n) - S(n/2)) / 3 on the sums the program computed, which assumes
    // that the error falls as n^-2: blank where order is for want of the
    // pass before, and from the first pass of the run whose rounding error
    // is more than a tenth of its method's, since from there the sums'
    // rounding, which the rule does not remove and multiplies by 5/3 at
    // most, is no longer small against what it removes.
    bool has_extrapolated;
    double extrapolated;
};

// What the columns need of the passes before.  Start each run with {}.
struct pass_trail {
    bool any;                 // a pass has been heard of
    std::int16_t n;           // the last pass's count
    float sum;                // its sum
    double method;            // its method's error
    bool rounding_not_small;  // some pass so far had |rounding| > |method| / 10
};

// The columns of the pass r, whose split is split, after the passes that
// trail holds; trail then holds r too.
pass_lesson lesson_of(const pass_report& r, const error_split& split, pass_trail& trail);
