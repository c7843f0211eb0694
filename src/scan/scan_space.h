// White space as both number scanners skip it.
#pragma once

#include "io/instream.h"

// Reads past white space; returns the first other character (or in_end).
int skip_space(instream& in);

inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
