// Standard input as the program reads it: its own 512-byte buffer over a
// file descriptor, with one character of pushback for the number scanners.
#pragma once

#include <cstddef>

struct instream {
    int fd;
    bool ended = false;   // end of file or a Ctrl-Z: no more input this run
    int pushed = -1;      // the character given back by in_ungetc, or -1
    std::size_t pos = 0;  // next unread byte of buf
    std::size_t len = 0;  // bytes of buf filled by the last read
    unsigned char buf[512]{};
};

extern instream std_in;  // over descriptor 0

constexpr int in_end = -1;  // what in_getc returns once the input has ended

// The next character, or in_end.  Carriage returns are dropped; a Ctrl-Z
// byte ends the input for the rest of the run.  A refill is one read() of at
// most 512 bytes, so a terminal gives a line at a time and a file the next
// 512 bytes; what the buffer has not taken stays in the descriptor.
int in_getc(instream& in);

// Gives c back to be read again; one character at most.  in_end is ignored.
void in_ungetc(instream& in, int c);

// On a terminal, reads and drops what is left of the last line read when it
// was longer than the buffer, so that the next reader of the terminal (the
// key wait, or the shell) starts on a fresh line.  Files and pipes keep
// everything after what the buffer took.
void in_drop_rest_of_line(instream& in);
