// Reading and writing a descriptor, whatever kind it is: a signal in the
// middle of a call, a short write, or a descriptor that an earlier program
// left non-blocking loses no data and ends nothing.
#pragma once

#include <cstddef>

// Writes all count bytes to fd.  Retries after a signal and after a short
// write, and waits while a non-blocking descriptor is full.  Returns 0, or
// the errno of the write that failed; what went out before it stays out.
// Async-signal-safe.
int write_all(int fd, const void* bytes, std::size_t count);

// Reads at most count bytes from fd into buf: one read(), retried after a
// signal, and waited for while a non-blocking descriptor has nothing yet.
// Returns the number of bytes read, 0 at end of input, or -1 with errno set.
long read_some(int fd, void* buf, std::size_t count);

// Waits until fd can be read or timeout_ms (negative: forever) has passed;
// true when it can.  A signal does not shorten the wait.
bool wait_readable(int fd, int timeout_ms);

// True when fd is a console that a person types at and reads.
bool is_terminal(int fd);

// Keeps each closed standard descriptor (0, 1, 2) closed in effect for the
// whole run: nothing the program opens later takes its place, and a read
// or write on it fails with EBADF, as on the closed descriptor.
void reserve_standard_descriptors();
