// 7-3: the integral of f from 0 to 1.346 by the right-rectangle rule, the
// number of subintervals doubled after every pass until a pass's sum agrees
// with the one before (0 before the first) to the precision asked for.
#include "program/dialogue.h"
#include "program/options.h"
#include "program/pass_table.h"

int main(int argc, char** argv) {
    if (answer_option(argc, argv)) return 0;
    if (!passes_option(argc, argv)) return dialogue();
    const int key = dialogue(&pass_table);
    pass_table_end();
    return key;
}
