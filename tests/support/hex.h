// Extended values as the tests compare and print them: their 80 bits as
// twenty hexadecimal digits, sign and exponent first.
#pragma once

#include "extended/ext.h"

#include <cstdio>
#include <string>

inline std::string hex_of(softext_bits x) {
    char text[24];
    std::snprintf(text, sizeof text, "%04X%016llX", x.se, static_cast<unsigned long long>(x.sig));
    return text;
}

inline std::string hex_of(ext x) { return hex_of(ext_bits(x)); }
