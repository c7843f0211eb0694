/*
 * Formats into a 256-byte stack buffer and repeats the work in the string itself only when the
 * text does not fit.
 */
#include "io/format.h"

#include <cfenv>
#include <cstdio>

std::string format_text(const char* format, va_list args) {
    std::fenv_t held;
    std::feholdexcept(&held);
    char small[256];
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(small, sizeof small, format, args);
    std::string text;
    if (size >= 0 && static_cast<std::size_t>(size) < sizeof small) {
        text.assign(small, static_cast<std::size_t>(size));
    } else if (size >= 0) {
        // One byte more for the terminating null, cut off again below: 256 characters need 257.
        text.resize(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<std::size_t>(size));
    }
    va_end(again);
    std::fesetenv(&held);
    return text;
}
