// Prints the integrand, as its 80 bits, at every abscissa of the passes a
// run with start count argv[1] makes: n, 2n, 4n, ... up to 16384
// subintervals.  Built once for each extended type; the outputs must agree.
#include "ext_bits.h"
#include "integrand.h"

#include <bit>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const long start = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
    const double b = std::bit_cast<double>(std::uint64_t{0x3FF589374BC6A7F0});
    for (long n = start; n >= 1 && n <= 16384; n *= 2) {
        const auto count = static_cast<std::int16_t>(n);
        const float h = to_single(widen(b) / widen(count));
        for (std::int16_t j = 0; j < count; ++j) {
            const float t = to_single(widen(static_cast<std::int16_t>(j + 1)) * widen(h) + widen(0.0f));
            std::printf("%08X %s\n", std::bit_cast<std::uint32_t>(t), hex_of(f(t)).c_str());
        }
    }
}
