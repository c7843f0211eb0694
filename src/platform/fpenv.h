// The floating-point environment of the run: the control words loaded at
// start and the routing of an enabled exception to the fault report
// (run_end.h).  Each platform's fpenv.cpp establishes it.
#pragma once

#include "platform/run_end.h"

#include <cstdint>

// The x87 control word of the run: 64-bit significand, round to nearest,
// affine infinity; invalid, divide-by-zero and overflow unmasked.
constexpr std::uint16_t fp_control_word = 0x1332;

// The SSE control register to match: the same three exceptions unmasked,
// round to nearest, no flush to zero.
constexpr std::uint32_t fp_sse_control = 0x1900;

// Loads both control registers (the SSE one where the target has SSE) and
// routes every enabled exception, as the trap that the system delivers for
// it, to the fault report.  Only x86-64 and i386 have the x87 unit;
// elsewhere the extended arithmetic is the software type, which reports its
// own faults, and the hardware's exceptions stay masked as they start.
void fp_establish();

// An x87 exception is delivered at the next x87 instruction after the one
// that raised it; this is such an instruction, for the places where output
// or the end of the run must not outrun a pending fault.
inline void fp_sync() {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("fwait");
#endif
}

// The exception that the system's code for a trap names (on Linux a
// SIGFPE's si_code, on Windows the exception's code), for a trap whose
// saved state of the units shows no pending exception.
fp_exception fp_exception_of_code(int si_code);

// The lowest of the six exception bits that are set in flags and unmasked
// in masks, or -1: the exception that a trap was for, read from the state
// of a unit (status and control word, or SSE's register and its masks).
inline int fp_lowest_unmasked(unsigned flags, unsigned masks) {
    const unsigned pending = flags & ~masks & 0x3Fu;
    for (int bit = 0; bit < 6; ++bit)
        if (pending & (1u << bit)) return bit;
    return -1;
}
