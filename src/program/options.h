// The command line.  The program takes three options: the two that every
// command answers, --help and --version, and --passes, which asks for the
// table of passes on standard error.  An argument that begins with "-" and
// is none of them is refused; the others, which the DOS program ignored,
// are ignored.
#pragma once

#include <string_view>

// What the command line asks for.
struct command_line {
    enum class action { dialogue, usage, version, refusal };
    action act = action::dialogue;
    bool passes = false;       // --passes is among the options
    std::string_view refused;  // the unknown option, for a refusal
};

// Reads the arguments in order.  The first of --help (or the system's own
// help switch), --version and an unknown option decides the action, and
// the arguments after it are not looked at; without one it is the
// dialogue.  "--" ends the options: every argument after it is ignored.
// A lone "-", the usual name of standard input, is no option either.
command_line read_command_line(int argc, char** argv);

// Carries out an action other than the dialogue and returns the exit
// status: the usage text or the version line on standard output, 0; the
// refusal of an unknown option, one line on standard error that names it
// and points to --help, 2.
int answer_command_line(const command_line& line);
