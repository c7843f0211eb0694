// The end of a run that the system has failed: a standard stream that
// cannot be read or written, a terminal or signal setting refused.
#pragma once

// Puts the terminal back, drops the rest of a long last line typed at it
// (in_drop_rest_of_line_at_end), writes "7-3: <what>: <the system's reason>" as
// one line on standard error and ends the process with status 3, the
// status of every abnormal end, without flushing anything.
[[noreturn]] void system_failure(const char* what, int error);
