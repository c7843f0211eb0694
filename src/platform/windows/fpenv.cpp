// The floating-point environment on Windows: the x87 unit and SSE under the
// program's control words, and a vectored exception handler that turns the
// trap of an unmasked exception into the fault report.
#include "platform/fpenv.h"

#include "platform/run_end.h"

#include <cerrno>
#include <cstdlib>
#include <windows.h>

namespace {

// True for the exceptions that the arithmetic raises: the x87 unit's and
// SSE's floating-point traps and the integer division's.
bool arithmetic_exception(DWORD code) {
    switch (code) {
        case EXCEPTION_FLT_DENORMAL_OPERAND:
        case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        case EXCEPTION_FLT_INEXACT_RESULT:
        case EXCEPTION_FLT_INVALID_OPERATION:
        case EXCEPTION_FLT_OVERFLOW:
        case EXCEPTION_FLT_STACK_CHECK:
        case EXCEPTION_FLT_UNDERFLOW:
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_INT_OVERFLOW:
        case STATUS_FLOAT_MULTIPLE_FAULTS:
        case STATUS_FLOAT_MULTIPLE_TRAPS: return true;
        default: return false;
    }
}

// Which exception the trap was for, read from the state of both units that
// the system saved with the exception; the exception's code when the state
// shows nothing pending and unmasked.
fp_exception trapped(const EXCEPTION_RECORD& record, const CONTEXT& context) {
    const XMM_SAVE_AREA32& units = context.FltSave;
    int bit = fp_lowest_unmasked(units.StatusWord, units.ControlWord);
    if (bit < 0) bit = fp_lowest_unmasked(units.MxCsr, units.MxCsr >> 7);
    if (bit >= 0) return static_cast<fp_exception>(bit);
    return fp_exception_of_code(static_cast<int>(record.ExceptionCode));
}

LONG CALLBACK on_exception(EXCEPTION_POINTERS* info) {
    if (!arithmetic_exception(info->ExceptionRecord->ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;
    fp_fault(trapped(*info->ExceptionRecord, *info->ContextRecord));
}

}  // namespace

fp_exception fp_exception_of_code(int code) {
    switch (static_cast<DWORD>(code)) {
        case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        case EXCEPTION_INT_DIVIDE_BY_ZERO: return fp_divide_by_zero;
        case EXCEPTION_FLT_OVERFLOW: return fp_overflow;
        case EXCEPTION_FLT_UNDERFLOW: return fp_underflow;
        case EXCEPTION_FLT_INEXACT_RESULT: return fp_inexact;
        case EXCEPTION_FLT_DENORMAL_OPERAND: return fp_denormal;
        case EXCEPTION_FLT_STACK_CHECK: return fp_stack;
        default: return fp_invalid;
    }
}

void fp_establish() {
    // First in the chain, before any frame's handler: a fault ends the run
    // wherever it happens.  Without the handler it would end the program
    // unreported.
    if (AddVectoredExceptionHandler(1, on_exception) == nullptr)
        system_failure("cannot catch floating-point faults", ENOMEM);

    const std::uint16_t control = fp_control_word;
    const std::uint32_t sse = fp_sse_control;
    asm volatile("fnclex\n\tfldcw %0" : : "m"(control));
    asm volatile("ldmxcsr %0" : : "m"(sse));
}
