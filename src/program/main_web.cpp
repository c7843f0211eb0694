// The page's entry: the program's main (src/7-3.cpp, compiled under the
// name seven_three_main for this build) with its status handed to exit().
// Under ASYNCIFY, main's first call returns to the page at the first wait
// for a key, so the value it returns at the end would reach no one; exit()
// ends the run with it, and the page hears of it (web/page.js).
#include <cstdlib>

int seven_three_main(int argc, char** argv);

int main(int argc, char** argv) { std::exit(seven_three_main(argc, argv)); }
