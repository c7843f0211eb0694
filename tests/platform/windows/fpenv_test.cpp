// The fault report's text for each exception code that the Windows trap
// handler can be given when the saved state of the units shows nothing.
#include "platform/fpenv.h"

#include <gtest/gtest.h>

#include <string>
#include <windows.h>

namespace {

TEST(FaultReportWindows, NamesTheExceptionOfEachCode) {
    const struct {
        DWORD code;
        const char* text;
    } cases[] = {
        {EXCEPTION_FLT_DIVIDE_BY_ZERO, "Divide by 0"},
        {EXCEPTION_INT_DIVIDE_BY_ZERO, "Divide by 0"},
        {EXCEPTION_FLT_OVERFLOW, "Overflow"},
        {EXCEPTION_FLT_UNDERFLOW, "Underflow"},
        {EXCEPTION_FLT_INEXACT_RESULT, "Partial loss of precision"},
        {EXCEPTION_FLT_DENORMAL_OPERAND, "Denormal"},
        {EXCEPTION_FLT_STACK_CHECK, "Stack fault"},
        {EXCEPTION_FLT_INVALID_OPERATION, "Domain"},
        {EXCEPTION_INT_OVERFLOW, "Domain"},
        {STATUS_FLOAT_MULTIPLE_TRAPS, "Domain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(fp_exception_text(fp_exception_of_code(static_cast<int>(c.code)))),
                  c.text)
            << std::hex << c.code;
}

}  // namespace
