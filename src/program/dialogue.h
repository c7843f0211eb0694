// The dialogue of the program 7-3: the screen cleared, the starting count
// and the precision asked for and read, the refinement run, the answer
// written and one key waited for.
#pragma once

#include "program/refinement.h"

// Runs the dialogue once and returns the code of the key that ends it, the
// run's exit status.  observe, when given, is told of every pass.
int dialogue(const pass_observer* observe = nullptr);
