// The monotonic clock in milliseconds, for the waits that have a deadline
// (fdio.cpp's wait for input, terminal.cpp's dropping of a paste).
#pragma once

#include <ctime>

inline timespec clock_now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

// Milliseconds from start (an earlier clock_now) until now.
inline long milliseconds_since(const timespec& start) {
    const timespec now = clock_now();
    return (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1'000'000L;
}
