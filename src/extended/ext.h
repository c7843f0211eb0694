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
#include <type_traits>

#if !defined(SEVEN_THREE_SOFT_EXT) &&                                      \
    !((defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && \
      LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381)
#define SEVEN_THREE_SOFT_EXT 1
#endif

// What is inlined into the refinement loop whatever its size, with either
// type: the unit's operations are single instructions, so a function of
// them costs little more than the call it saves; the software type's
// common case of each operation is a short path in line, every other one
// a call.
#define EXT_LOOP_INLINE [[gnu::always_inline]] inline

#ifdef SEVEN_THREE_SOFT_EXT

#include "extended/softext.h"
#include "extended/softext_fast.h"
#include "extended/softext_reach.h"
using ext = softext;

// The software type's loop takes the short way (softext_fast.h), not the
// unit's loop (ext_loop_in_unit below); the unit loop's operations are
// still defined, as the statements they stand for.
constexpr bool ext_loop_in_unit = false;
#define EXT_NO_FAULTS_BEGIN
#define EXT_NO_FAULTS_END

// count * h rounded to single and held in the extended type.
inline ext stored_product(const std::int16_t& count, const float& h) {
    return widen(product_to_single(count, h));
}
// x * h + sum rounded to single into sum.
inline void add_to_single(float& sum, ext x, const float& h) {
    sum = to_single(x * widen(h) + widen(sum));
}

// A computation of normal values by the software type's short way, done
// again by the whole operations when it leaves it.
using ext_fast = softext_fast;
// x widened to E, ext or ext_fast: the short way's type takes it straight.
template <class E, class T>
[[gnu::always_inline]] inline E widened(T x) {
    if constexpr (std::is_same_v<E, ext_fast>)
        return E(x);
    else
        return widen(x);
}
template <auto fast, auto whole, class... Args>
[[gnu::always_inline]] inline auto ext_speculated(Args... args) {
    return softext_speculated<fast, whole>(args...);
}
// Whether computation, a function of any type that stands in for ext,
// keeps every value it forms in the short way's window when each of its
// operands is a normal single (what the short way takes from a single; any
// other spoils), as a computation by the short way must: it is run on the
// ranges of the exponents.
template <class Computation>
consteval bool ext_keeps_to_window(Computation computation) {
    return !computation(softext_reach::normal_singles()).left_window;
}

#else

using ext = long double;

// Built by clang, a pass from 0 runs a loop of its own (unit_pass_sum in
// rectangle_rule.h) that keeps its single-precision variables in memory
// and its other values in the unit's registers, where clang's loop of the
// program's statements would pass the abscissa and the sum through the
// SSE registers, spill the step and wait after many of the unit's
// operations.  GCC keeps them in the unit by itself, and its loop is
// shorter as it is.
//
// EXT_NO_FAULTS_BEGIN and EXT_NO_FAULTS_END enclose functions whose
// operations can raise no enabled exception, whatever runs them: there
// clang need not wait after them for a fault.  Never around an operation
// that can fault, since the compiler may then move it.
#if defined(__clang__)
constexpr bool ext_loop_in_unit = true;
#define EXT_NO_FAULTS_BEGIN _Pragma("float_control(push)") _Pragma("float_control(except, off)")
#define EXT_NO_FAULTS_END _Pragma("float_control(pop)")
#else
constexpr bool ext_loop_in_unit = false;
#define EXT_NO_FAULTS_BEGIN
#define EXT_NO_FAULTS_END
#endif

// The unit's operations have no short way: a computation is done once.
using ext_fast = ext;
template <auto fast, auto whole, class... Args>
[[gnu::always_inline]] inline auto ext_speculated(Args... args) {
    return whole(args...);
}
// The unit has no short way and no window to keep to.
template <class Computation>
consteval bool ext_keeps_to_window(Computation) {
    return true;
}

// Widenings: exact, a float, double or 16-bit integer always fits.
inline ext widen(float x) { return static_cast<ext>(x); }
constexpr ext widen(double x) { return static_cast<ext>(x); }
inline ext widen(std::int16_t x) { return static_cast<ext>(x); }
template <class E, class T>
[[gnu::always_inline]] inline E widened(T x) {
    return widen(x);
}
// A double constant of the program widened when the program is compiled:
// exact, so that no compiler need keep the conversion for the exceptions
// it cannot raise.
consteval ext ext_constant(double x) { return widen(x); }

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

// count * h rounded to single and held in the unit, as it loads the count
// and multiplies it by a single from memory (the product, at most 15 + 24
// significant bits, is exact), stores it to single and loads it back.
inline ext stored_product(const std::int16_t& count, const float& h) {
    float stored;
    ext r;
    asm("filds %2\n\tfmuls %3\n\tfstps %1\n\tflds %1" : "=t"(r), "=m"(stored) : "m"(count), "m"(h));
    return r;
}

// x * h + sum rounded to single into sum, as the unit multiplies its
// register by a single from memory, adds another and stores the result:
// the sum and the width never leave memory, where a loop carries them.
inline void add_to_single(float& sum, ext x, const float& h) {
    asm("fmuls %2\n\tfadds %0\n\tfstps %0" : "+m"(sum) : "t"(x), "m"(h) : "st");
}

// count * x rounded once to single: the product, at most 15 + 24
// significant bits, is exact in extended.
inline float product_to_single(std::int16_t count, float x) {
    return to_single(widen(count) * widen(x));
}

// a > b by the unit's FCOMI, which raises invalid for a NaN operand of
// either kind.  Written out so that no optimiser, whatever it can prove of
// the operands, folds the comparison or picks a quiet one that lets a NaN
// pass without the fault.
inline bool signalling_greater(ext a, ext b) {
    bool above;
    asm volatile("fcomi %%st(1), %%st" : "=@cca"(above) : "t"(a), "u"(b));
    return above;
}

// x as computed: the operations that produced it happen here even when
// their value goes unused or could be known in advance, so that a fault
// they raise is raised where the program says.
inline ext kept(ext x) {
    asm volatile("" : "+t"(x));
    return x;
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
