// Standard input as the program reads it: its own 512-byte buffer over a
// file descriptor, with one character of pushback for the number scanners.
#pragma once

#include <cstddef>

// buf[pos, plain_end) is a run of bytes handed out as they stand: no
// carriage return and no Ctrl-Z among them.  Everything else, the refills
// included, goes through in_getc_after_run.
struct instream {
    int fd;
    bool ended = false;         // end of file or a Ctrl-Z: no more input this run
    std::size_t pos = 0;        // next unread byte of buf
    std::size_t plain_end = 0;  // end of the plain run from pos; at most pos when none is known
    std::size_t stop = 0;       // the first Ctrl-Z of buf, or len
    std::size_t len = 0;        // bytes of buf filled by the last read
    unsigned char buf[512]{};
};

extern instream std_in;  // over descriptor 0

constexpr int in_end = -1;  // what in_getc returns once the input has ended

// The next character once the plain run is used up: a refill, carriage
// returns to drop, a Ctrl-Z, the end of the input.
int in_getc_after_run(instream& in);

// The next character, or in_end.  Carriage returns are dropped; a Ctrl-Z
// byte ends the input for the rest of the run.  A refill is one read() of at
// most 512 bytes, so a terminal gives a line at a time and a file the next
// 512 bytes; what the buffer has not taken stays in the descriptor.
inline int in_getc(instream& in) {
    if (in.pos < in.plain_end) [[likely]]
        return in.buf[in.pos++];
    return in_getc_after_run(in);
}

// Gives back c, the character that the last in_getc returned, to be read
// again; in_end is ignored.  It still stands in the buffer just before pos
// (in_getc hands out every character from there), so giving it back is a
// step back.
inline void in_ungetc(instream& in, int c) {
    if (c != in_end) --in.pos;
}

// On a terminal, reads and drops what is left of the last line read when it
// was longer than the buffer, so that the next reader of the terminal (the
// key wait, or the shell) starts on a fresh line.  Files and pipes keep
// everything after what the buffer took.
void in_drop_rest_of_line(instream& in);
