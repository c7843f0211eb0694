#include "scan/scan_space.h"

#include <array>
#include <cstddef>

namespace {

// Whether each character that in_getc can return, in_end first, is white
// space: space, tab, line feed, vertical tab, form feed or carriage return.
// One load tells.
constexpr std::array<bool, 257> space_table = [] {
    std::array<bool, 257> table{};
    for (char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        table[static_cast<std::size_t>(c - in_end)] = true;
    return table;
}();

bool is_space(int c) { return space_table[static_cast<std::size_t>(c - in_end)]; }

}  // namespace

int skip_space(instream& in) {
    int c;
    do {
        c = in_getc(in);
    } while (is_space(c));
    return c;
}
