// The end of a run that cannot go on: the floating-point fault report, the
// report of a system failure, and the end of the process that both share.
// The environment (fpenv.h), the software extended type and the platform
// units all end a run here, and nowhere else.
#pragma once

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

// The fault report: "Floating point error: <text>." and "Abnormal program
// termination" on standard error, each ended by CR LF, then exit status 3.
// Nothing buffered is flushed and no exit handler runs.  First the
// console's modes are put back, and when standard input is the console,
// nothing typed or pasted during the run is left for the next program
// (terminal_drop_input, and the action set_before_report sets).
// Async-signal-safe.
[[noreturn]] void fp_fault(fp_exception e);

// The text of the report for e: "Domain", "Divide by 0", ...
const char* fp_exception_text(fp_exception e);

// The end of a run that the system has failed: a standard stream that
// cannot be read or written, a console or signal setting refused.  Leaves
// the console as the fault report does, writes "7-3: <what>: <the
// system's reason>" as one line on standard error and ends the process
// with status 3, the status of every abnormal end, without flushing
// anything.
[[noreturn]] void system_failure(const char* what, int error);

// What the layers above have a run do as it ends abnormally, set once at
// start (program/startup.cpp), since this layer cannot reach them.  Each
// is an async-signal-safe action; none is taken while it is unset.
//
// Before either report: the input stream drops the rest of a long last
// line that it has read only in part.
void set_before_report(void (*action)());

// Before the program dies of an ending signal at the key wait: standard
// output writes what it still buffers, the answer among it.
void set_before_ending_signal(void (*action)());

// Takes the action set above; for the handlers of the ending signals.
void before_ending_signal();

// Ends the run at once with status: the process ends unflushed, as the
// reports' last step.  A harness that runs the program's main in-process
// (the fuzzer) supplies its own; this one is a weak definition.
[[noreturn]] void end_run(int status);
