#include "scan_space.h"

#include <cstdint>

namespace {

// Space, tab, line feed, vertical tab, form feed and carriage return, as
// bits of a mask indexed by the character: one test for any of them.
constexpr std::uint64_t space_mask =
    1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\v' | 1ull << '\f' | 1ull << '\r';

bool is_space(int c) { return static_cast<unsigned>(c) <= ' ' && (space_mask >> c & 1) != 0; }

}  // namespace

int skip_space(instream& in) {
    int c;
    do {
        c = in_getc(in);
    } while (is_space(c));
    return c;
}
