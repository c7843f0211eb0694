// What the program sets up before main runs: the standard descriptors
// kept from being reused, the standard streams' buffering, the console's
// character set and the floating-point environment; the flush of standard
// output at a normal end, and what the streams do at an abnormal one.
#include "io/instream.h"
#include "io/outstream.h"
#include "platform/fdio.h"
#include "platform/fpenv.h"
#include "platform/run_end.h"
#include "text/charset.h"

#include <cstdlib>

namespace {

void flush_at_end() {
    fp_sync();
    out_flush(std_out);
}

// Nothing of a long last line, read only in part, reaches the shell after
// a report.
void drop_rest_of_long_line() { in_drop_rest_of_line_at_end(std_in); }

// The answer, buffered for a file or a pipe, outlives an ending signal.
void write_buffered_output() { out_flush_at_signal(std_out); }

__attribute__((constructor)) void start_up() {
    reserve_standard_descriptors();
    out_setup();
    set_before_report(drop_rest_of_long_line);
    set_before_ending_signal(write_buffered_output);
    charset_setup();
    std::atexit(flush_at_end);
    fp_establish();
}

}  // namespace
