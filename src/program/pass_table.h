// The table of passes that `7-3 --passes` writes to standard error while
// the dialogue runs: the true value of the integral and the column names,
// then one line per pass as it ends, and notes on what the passes show.
#pragma once

#include "program/refinement.h"

// The observer that writes the table.  Each line goes out whole as it is
// made, unbuffered, so that a fault report that ends the run comes after
// the passes that were finished.  A line that cannot be written costs the
// table, not the run: the rest is not tried, and the dialogue goes on to
// its answer and its key.
extern const pass_observer pass_table;

// What ends a run with the table, after its key: when a line could not be
// written, the run ends as one whose output is lost does, standard output
// written out first, then the failure's line on standard error (which the
// same failure may keep from it) and status 3.  Otherwise nothing.
void pass_table_end();

// The lines are plain ASCII for the shell, each ended by a line feed and
// within 80 columns: a pass's line is 80, each blank-separated column as
// wide as the widest value it can hold, so that the columns align, and a
// blank column a "-", so that every pass has as many fields.
// awk '$1 ~ /^-?[0-9]/' takes the passes; the lines that are not passes
// begin with "#" or are the column names.  The difference is what the
// stopping test compared with the precision, the sum's from the pass
// before, and from 0 at the first pass; method + rounding is the sum's
// error against the true value: the exact right-rectangle sum's error, and
// the sum's from it (error_split.h).  The error itself is left to those
// two for width, and to the last notes, which give the answer's where it
// exceeds the precision.  Order, predicted and extrapolated are the
// columns of pass_lesson.h.
//
// A start of 128 with precision 1e-5:
//
//   # true value 5.4195371072969400108
//        n          sum  difference    method  rounding order predicted extrapolated
//      128   5.41975594     5.41976  2.18e-04  7.14e-07     -  2.18e-04            -
//      256   5.41959429 0.000161648  5.64e-05  7.73e-07  1.95  5.64e-05   5.41954041
//      512   5.41955185 4.24385e-05  1.43e-05  4.29e-07  1.98  1.43e-05    5.4195377
//     1024   5.41953707  1.4782e-05  3.64e-06 -3.68e-06  1.98  3.64e-06            -
//   # at n = 1024 the rounding error first exceeds the method's in size
//     2048   5.41954184 4.76837e-06  9.37e-07  3.79e-06  1.96  9.37e-07            -
//   # stopped by the precision: the difference from the pass before is within it
