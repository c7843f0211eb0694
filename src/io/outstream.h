// Standard output as the program writes it: every line feed goes out as
// carriage return and line feed, unbuffered on a terminal and otherwise
// fully buffered in 512 bytes.  (Standard error, which the reports of
// platform/run_end.h and the table of passes write, is written directly,
// a line at a time.)
#pragma once

#include <cstddef>
#include <string_view>

struct outstream {
    int fd;
    bool buffered = false;
    std::size_t len = 0;  // bytes waiting in buf
    char buf[512]{};
};

extern outstream std_out;  // over descriptor 1

// Decides the buffering of standard output from what descriptor 1 is.
void out_setup();

// Writes bytes, each line feed as CR LF, through the stream's buffer.
void out_write(outstream& out, std::string_view bytes);

// Hands whatever waits in the buffer to the descriptor.
void out_flush(outstream& out);

// The same for the handler of a signal that ends the program while nothing
// is being written: a failure goes unreported, the signal's end following.
// Async-signal-safe.
void out_flush_at_signal(outstream& out);

// Formats like printf, converts the text from UTF-8 to the console's
// character set and writes it to standard output.
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
