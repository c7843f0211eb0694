// Prints the split of the error for every count a pass can have, -2 and
// then 1 to 32767, each with a sum near the exact rectangle sum (so that
// the rounding's part is small and must be exact to its last bits): the
// count, the sum, the method's part and the rounding's, exactly (%a).
#include "program/error_split.h"

#include <cstdint>
#include <cstdio>

namespace {

void print_split(std::int16_t n, float sum) {
    const error_split split = split_error(n, sum);
    std::printf("%d %a %a %a\n", n, static_cast<double>(sum), split.method, split.rounding);
}

}  // namespace

int main() {
    constexpr double true_value = 5.41953710729694;
    print_split(-2, 0.0f);
    for (int n = 1; n <= 32767; ++n) {
        const auto count = static_cast<std::int16_t>(n);
        print_split(count, static_cast<float>(true_value + split_error(count, 0.0f).method));
    }
}
