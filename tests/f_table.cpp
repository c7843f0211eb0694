// Prints the integrand, as its 80 bits, at every abscissa of the passes a
// run with start count argv[1] makes: n, 2n, 4n, ... up to 16384
// subintervals.  Built once for each extended type; the outputs must agree.
#include "hex.h"
#include "program/rectangle_rule.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const long start = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
    for (long n = start; n >= 1 && n <= 16384; n *= 2) {
        const auto count = static_cast<std::int16_t>(n);
        const float h = step(0.0f, count);
        for (std::int16_t j = 0; j < count; ++j) {
            const float t = abscissa(j, h, 0.0f);
            std::printf("%08X %s\n", std::bit_cast<std::uint32_t>(t), hex_of(f(t)).c_str());
        }
    }
}
