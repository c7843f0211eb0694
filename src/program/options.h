// The command line.  The program takes no arguments and ignores those it
// is given, except the two that every command answers.
#pragma once

// When the first of the arguments that is "--help" or "--version" exists,
// writes the usage text or the version line to standard output and returns
// true; the program then ends with status 0 without its dialogue.  Returns
// false otherwise.
bool answer_option(int argc, char** argv);
