// The floating-point environment of the run and the report that ends it on
// a floating-point fault.
#pragma once

#include <cstdint>

// The exceptions in the order of the x87 status-word bits.
enum fp_exception : int {
    fp_invalid = 0,
    fp_denormal = 1,
    fp_divide_by_zero = 2,
    fp_overflow = 3,
    fp_underflow = 4,
    fp_inexact = 5,
    fp_stack = 6,
};

// The x87 control word of the run: 64-bit significand, round to nearest,
// affine infinity; invalid, divide-by-zero and overflow unmasked.
constexpr std::uint16_t fp_control_word = 0x1332;

// The SSE control register to match: the same three exceptions unmasked,
// round to nearest, no flush to zero.
constexpr std::uint32_t fp_sse_control = 0x1900;

// Loads both control registers and routes every enabled exception, as the
// SIGFPE it raises, to the fault report (the SSE one where the target has
// SSE).  Only x86-64 and i386 have the x87 unit;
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

// The fault report: "Floating point error: <text>." and "Abnormal program
// termination" on standard error, each ended by CR LF, then exit status 3.
// Nothing buffered is flushed and no exit handler runs; the terminal's
// settings are put back first, and the rest of a long last line typed at it
// is dropped (in_drop_rest_of_line_at_end).  Async-signal-safe.
[[noreturn]] void fp_fault(fp_exception e);

// Ends the process with status, unflushed, as the report's last step.  A
// harness that runs the program's main in-process (the fuzzer) supplies its
// own; this one is a weak definition.
[[noreturn]] void fp_exit(int status);

// The text of the report for e: "Domain", "Divide by 0", ...
const char* fp_exception_text(fp_exception e);

// The exception that a SIGFPE's si_code names (FPE_FLTDIV, ...; on Windows
// the exception's code, EXCEPTION_FLT_DIVIDE_BY_ZERO, ...), for a trap
// whose saved state of the units shows no pending exception.
fp_exception fp_exception_of_code(int si_code);
