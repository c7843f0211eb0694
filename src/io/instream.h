// Standard input as the program reads it: its own 512-byte buffer over a
// file descriptor, with one character of pushback for the number scanners.
#pragma once

#include <cstddef>

// buf[pos, end) are the characters still to hand out from the last read:
// its bytes up to the first Ctrl-Z, carriage returns dropped when it was
// taken in.  So the next character is there at once or takes a refill.
struct instream {
    int fd;
    bool ended = false;           // end of file or a Ctrl-Z: no more input this run
    bool ctrl_z_read = false;     // the last read held a Ctrl-Z: the input ends at end
    bool line_cut_short = false;  // the last read filled the buffer, its last byte no line feed
    std::size_t pos = 0;          // next character of buf
    std::size_t end = 0;          // characters in buf
    unsigned char buf[512]{};
};

extern instream std_in;  // over descriptor 0

constexpr int in_end = -1;  // what in_getc returns once the input has ended

// The next character once the buffer's are used up: a refill, or the end of
// the input.
int in_getc_after_buffer(instream& in);

// The next character, or in_end.  Carriage returns are dropped; a Ctrl-Z
// byte ends the input for the rest of the run.  A refill is one read() of at
// most 512 bytes, so a terminal gives a line at a time and a file the next
// 512 bytes; what the buffer has not taken stays in the descriptor.
inline int in_getc(instream& in) {
    if (in.pos < in.end) [[likely]]
        return in.buf[in.pos++];
    return in_getc_after_buffer(in);
}

// Gives back c, the character that the last in_getc returned, to be read
// again; in_end is ignored.  It still stands in the buffer just before pos
// (in_getc hands out every character from there, a refill's first
// included), so giving it back is a step back.
inline void in_ungetc(instream& in, int c) {
    if (c != in_end) --in.pos;
}

// On a terminal, reads and drops what is left of the last line read when it
// was longer than the buffer, so that the next reader of the terminal (the
// key wait, or the shell) starts on a fresh line.  Files and pipes keep
// everything after what the buffer took.  A read that fails ends the run
// with its report.  Done once: the rest is gone after it.
void in_drop_rest_of_line(instream& in);

// The same at an end of the run that a report makes (a fault, a failure),
// so that nothing typed on the last line reaches the shell: a read that
// fails ends only the dropping.  Async-signal-safe.
void in_drop_rest_of_line_at_end(instream& in);
