// The narrowings round where a value is stored as a single or double,
// whatever register the compiler keeps it in: read back as extended, the
// narrowed value is the single or double nearest to the extended one, not
// the extended one itself.  (i386 returns floats and doubles in the x87
// unit's registers, at its full width.)
#include "hex.h"

#include <gtest/gtest.h>

namespace {

// Read at run time, so that nothing is worked out while compiling.
volatile float one = 1.0f;
volatile float three = 3.0f;

TEST(Narrowing, ToSingleRoundsTheThirdAndReadsBackRounded) {
    const ext third = widen(one) / widen(three);
    ASSERT_EQ(hex_of(third), "3FFDAAAAAAAAAAAAAAAB");
    const float single = to_single(third);
    EXPECT_EQ(hex_of(widen(single)), "3FFDAAAAAB0000000000");
    EXPECT_TRUE(widen(single) > third);
}

TEST(Narrowing, ToDoubleRoundsTheThirdAndReadsBackRounded) {
    const ext third = widen(one) / widen(three);
    const double value = to_double(third);
    EXPECT_EQ(hex_of(widen(value)), "3FFDAAAAAAAAAAAAA800");
    EXPECT_TRUE(third > widen(value));
}

}  // namespace
