// The page's entry: the program's dialogue, its passes shown beside the
// terminal (pass_view.cpp), with its status handed to exit().
// Under ASYNCIFY, main's first call returns to the page at the first wait
// for a key, so the value it returns at the end would reach no one; exit()
// ends the run with it, and the page hears of it (web/page.js).
#include "program/dialogue.h"
#include "program/web/pass_view.h"

#include <cstdlib>

int main() { std::exit(dialogue(&pass_view)); }
