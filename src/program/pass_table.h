// The table of passes that `7-3 --passes` writes to standard error while
// the dialogue runs: a header line with the column names and the true
// value of the integral, then one line per pass as it ends.
#pragma once

#include "program/refinement.h"

// The observer that writes the table.  Each line goes out whole as it is
// made, unbuffered, so that a fault report that ends the run comes after
// the passes that were finished.  A failure to write ends the run.
extern const pass_observer pass_table;
