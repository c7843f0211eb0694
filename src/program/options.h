// The command line.  The program ignores the arguments it is given, except
// the two that every command answers and --passes, which asks for the
// table of passes on standard error.
#pragma once

// When the first of the arguments that is "--help" or "--version" exists,
// writes the usage text or the version line to standard output and returns
// true; the program then ends with status 0 without its dialogue.  Returns
// false otherwise.
bool answer_option(int argc, char** argv);

// True when one of the arguments is "--passes".
bool passes_option(int argc, char** argv);
