// The fault report's texts, as the trap handler and the software type
// choose them: by the exception's bit in the x87 status word, or by the
// code the kernel gives the signal.
#include "fpenv.h"

#include <gtest/gtest.h>

#include <csignal>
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

TEST(FaultReport, NamesTheExceptionOfEachSignalCode) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {FPE_FLTDIV, "Divide by 0"},
        {FPE_INTDIV, "Divide by 0"},
        {FPE_FLTOVF, "Overflow"},
        {FPE_FLTUND, "Underflow"},
        {FPE_FLTRES, "Partial loss of precision"},
        {FPE_FLTINV, "Domain"},
        {FPE_FLTSUB, "Domain"},
        {FPE_INTOVF, "Domain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(fp_exception_text(fp_exception_of_code(c.code))), c.text) << c.code;
}

}  // namespace
