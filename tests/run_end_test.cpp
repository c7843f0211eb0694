// The fault report's texts, as the trap handlers and the software type
// choose them: by the exception's bit in the x87 status word.
#include "platform/run_end.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FaultReport, NamesEachStatusWordBit) {
    // The handler and the software type turn the lowest pending bit
    // straight into the exception, so the order is that of the bits.
    const char* const by_bit[] = {"Domain",     "Denormal",  "Divide by 0",
                                  "Overflow",   "Underflow", "Partial loss of precision",
                                  "Stack fault"};
    for (int bit = 0; bit < 7; ++bit)
        EXPECT_EQ(std::string(fp_exception_text(static_cast<fp_exception>(bit))), by_bit[bit])
            << bit;
}

}  // namespace
