// Text formatted like printf by the C library, whose conversions are no
// part of the program's arithmetic: the floating-point faults are held off
// while they run, so that none of them raises or leaves a flag.
#pragma once

#include <cstdarg>
#include <string>

std::string format_text(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
