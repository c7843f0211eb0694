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
// within 80 columns: a pass's line is 72, each blank-separated column as
// wide as the widest value it can hold, so that the columns align.
// awk '$1 ~ /^-?[0-9]/' takes the passes; the lines that are not passes
// begin with "#" or are the column names.  The difference is what the
// stopping test compared with the precision, the sum's from the pass
// before, and from 0 at the first pass; the error is the sum's against the
// true value, and method + rounding is the error: the exact right-rectangle
// sum's error, and the sum's from it (error_split.h).
//
// A start of 10 with precision 0.01:
//
//   # true value 5.4195371072969400108
//        n            sum     difference           error    method  rounding
//       10     5.24629641     5.24629641    -0.173240702 -1.73e-01  7.43e-07
//       20      5.4143424    0.168045998  -0.00519470389 -5.19e-03 -3.38e-07
//       40     5.42093086  0.00658845901   0.00139375513  1.39e-03  5.09e-07
