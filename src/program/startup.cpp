// What the program sets up before main runs: the standard descriptors
// kept from being reused, the standard streams' buffering, the console's character set and the
// floating-point environment; and the flush of standard output at a normal end.
#include "io/outstream.h"
#include "platform/fdio.h"
#include "platform/fpenv.h"
#include "text/charset.h"

#include <cstdlib>

namespace {

void flush_at_end() {
    fp_sync();
    out_flush(std_out);
}

__attribute__((constructor)) void start_up() {
    reserve_standard_descriptors();
    out_setup();
    charset_setup();
    std::atexit(flush_at_end);
    fp_establish();
}

}  // namespace
