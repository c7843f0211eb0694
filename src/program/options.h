// The command line.  The program takes three options: the two that every
// command answers, --help and --version, and --passes, which asks for the
// table of passes on standard error.  An argument that begins with "-" (or
// with the system's own mark of an option, "/" on Windows) and is none of
// them is refused; the others, which the DOS program ignored, are ignored.
#pragma once

#include <string>

// What the command line asks for.
struct command_line {
    enum class action { dialogue, usage, version, refusal };
    action act = action::dialogue;
    bool passes = false;  // --passes is among the options
    std::string refused;  // the unknown option, for a refusal
};

// Reads the arguments in order (on Windows those of the wide command line,
// shell.h).  The first of --help (or one of the system's own help
// switches), --version and an unknown option decides the action, and
// the arguments after it are not looked at; without one it is the
// dialogue.  "--" ends the options: every argument after it is ignored.
// A lone "-", the usual name of standard input, is no option either.
command_line read_command_line(int argc, char** argv);

// Carries out an action other than the dialogue and returns the exit
// status: the usage text or the version line on standard output, 0; the
// refusal of an unknown option, one line on standard error that names it
// and points to --help, 2, whether or not that line could be written.
int answer_command_line(const command_line& line);
