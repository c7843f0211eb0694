// The fault report's text for each code that the kernel gives a SIGFPE,
// which the trap handler goes by when the saved state of the units shows
// nothing pending.
#include "platform/fpenv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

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
