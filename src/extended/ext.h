// The extended type: the x87 80-bit format with a 64-bit significand.
//
// Every expression of the program is evaluated in this type and rounded to
// single or double only where a value is stored into a variable of that
// width or passed as an argument of that width.  The conversions widen,
// to_single and to_double are the only places where a width changes, so
// that each rounding can be seen.
//
// On x86-64 and i386, where long double is the x87 format, the unit itself
// does the arithmetic;
// elsewhere, or when the build asks for it with SEVEN_THREE_SOFT_EXT, the
// software type of the same format does.
#pragma once

#include "extended/softext_ops.h"

#include <cfloat>
#include <cstdint>
#include <cstring>

#if !defined(SEVEN_THREE_SOFT_EXT) &&                                      \
    !((defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && \
      LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381)
#define SEVEN_THREE_SOFT_EXT 1
#endif

#ifdef SEVEN_THREE_SOFT_EXT

#include "extended/softext.h"
#include "extended/softext_fast.h"
#include "extended/softext_reach.h"
using ext = softext;

// A computation of the program over the extended type, done the fastest
// way the type has: computation is a function of any type that stands in
// for ext (its values and their sums, differences and products, ext's
// constants, to_single), written once; it is given each single of args
// widened to that type.
//
// The software type runs it by its short way (softext_fast.h) and, when
// that is spoiled, once more by the whole operations, which give the same
// bits either way.  Every computation that runs so is shown, when the
// program is compiled, to keep every value it forms in the short way's
// window whatever normal singles it is given (what the short way takes
// from a single; any other spoils), by the same computation run on the
// ranges of the exponents (softext_reach.h).
template <class Computation, class... Singles>
[[gnu::always_inline]] inline auto ext_computed(Computation computation, Singles... args) {
    static_assert(!Computation{}(softext_reach::normal_single<Singles>()...).left_window,
                  "the computation can leave the short way's window");
    return softext_speculated(computation, args...);
}

#else

using ext = long double;

// Widenings: exact, a float, double or 16-bit integer always fits.
inline ext widen(float x) { return static_cast<ext>(x); }
constexpr ext widen(double x) { return static_cast<ext>(x); }
inline ext widen(std::int16_t x) { return static_cast<ext>(x); }
// A double constant of the program widened when the program is compiled:
// exact, so that no compiler need keep the conversion for the exceptions
// it cannot raise.
consteval ext ext_constant(double x) { return widen(x); }

// A computation of the program over the extended type (see the software
// type's): the unit has no short way, and does it once.
template <class Computation, class... Singles>
[[gnu::always_inline]] inline auto ext_computed(Computation computation, Singles... args) {
    return computation(widen(args)...);
}

// Narrowings: one rounding to nearest, straight from extended.  The
// i386 ABI returns and may keep a float or double in an x87 register at the
// full width; there the store into memory of its width is the rounding, so
// the store is made to happen.
#if defined(__i386__)
inline float to_single(ext x) {
    volatile float stored = static_cast<float>(x);
    return stored;
}
inline double to_double(ext x) {
    volatile double stored = static_cast<double>(x);
    return stored;
}
#else
inline float to_single(ext x) { return static_cast<float>(x); }
inline double to_double(ext x) { return static_cast<double>(x); }
#endif

// count * x rounded once to single: the product, at most 15 + 24
// significant bits, is exact in extended.
inline float product_to_single(std::int16_t count, float x) {
    return to_single(widen(count) * widen(x));
}

// a > b by a comparison that raises invalid for a NaN operand of either
// kind, the unit's FCOMI, which the build's -ftrapping-math has the
// compilers take for it.  The operands are read from volatiles, so that no
// optimiser, whatever it can prove of them (a precision that no reading
// stored, a known difference), folds the comparison or picks another that
// lets a NaN pass without the fault; it costs two stores and loads a pass.
inline bool signalling_greater(ext a, ext b) {
    volatile ext held_a = a, held_b = b;
    return held_a > held_b;
}

// x as computed: the operations that produced it happen here even when
// their value goes unused or could be known in advance, so that a fault
// they raise is raised where the program says.  The store to a volatile
// is made whatever the optimiser can prove; it costs one store and load
// a pass.
inline ext kept(ext x) {
    volatile ext held = x;
    return held;
}

// The value's fields: the ten bytes of the format, padding left out, in
// the unit's byte order, little-endian: the significand, then the sign and
// exponent.  (The software type keeps the fields as integers, in no byte
// order.)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the x87 unit's memory format is little-endian");
inline softext_bits ext_bits(ext x) {
    unsigned char bytes[sizeof x];
    std::memcpy(bytes, &x, sizeof x);
    softext_bits r;
    std::memcpy(&r.sig, bytes, 8);
    std::memcpy(&r.se, bytes + 8, 2);
    return r;
}
inline ext ext_from_bits(softext_bits v) {
    unsigned char bytes[sizeof(ext)] = {};
    std::memcpy(bytes, &v.sig, 8);
    std::memcpy(bytes + 8, &v.se, 2);
    ext r;
    std::memcpy(&r, bytes, sizeof r);
    return r;
}

#endif
