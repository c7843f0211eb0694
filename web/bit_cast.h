// std::bit_cast for the page's build: emscripten 3.1.6's C++ library lacks
// it, and its compiler has the built-in that the library would use.  The
// build includes this before every source, so the sources stay as written.
#pragma once

#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
