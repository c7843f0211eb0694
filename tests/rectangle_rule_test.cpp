// The rule's statements where their faults must not be lost: a count of 0
// divides by zero in its step even where no rectangle uses the step, as in
// the program, whose pass of 0 rectangles sums none.
#include "program/rectangle_rule.h"
#include "platform/fpenv.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Step, ACountOf0FaultsThoughTheStepGoesUnused) {
    EXPECT_EXIT(
        {
            fp_establish();
            static_cast<void>(step(0.0f, 0));
            fp_sync();
            std::_Exit(0);
        },
        testing::ExitedWithCode(3), "Floating point error: Divide by 0");
}

}  // namespace
