#include "scan_space.h"

namespace {
bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

int skip_space(instream& in) {
    int c;
    do {
        c = in_getc(in);
    } while (is_space(c));
    return c;
}
