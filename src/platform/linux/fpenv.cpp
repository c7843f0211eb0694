#include "platform/fpenv.h"

#include "platform/fdio.h"
#include "platform/run_end.h"
#include "platform/signals.h"
#include "platform/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <ucontext.h>
#include <unistd.h>

namespace {

// Which exception the trap was for, read from the state of both units that
// the kernel saved for the handler; si_code when the state says nothing.
fp_exception trapped(const siginfo_t* info, [[maybe_unused]] const ucontext_t* context) {
#if defined(__x86_64__)
    const auto* fpu = context->uc_mcontext.fpregs;
    if (fpu != nullptr) {
        int bit = fp_lowest_unmasked(fpu->swd, fpu->cwd);
        if (bit < 0) bit = fp_lowest_unmasked(fpu->mxcsr, fpu->mxcsr >> 7);
        if (bit >= 0) return static_cast<fp_exception>(bit);
    }
#elif defined(__i386__)
    // The i386 frame keeps the x87 state in the FSAVE layout; its last word
    // is the status word as saved, with a magic half that is 0 when the
    // FXSAVE image, and the SSE control register in it, follows.
    const auto* fpu = context->uc_mcontext.fpregs;
    if (fpu != nullptr) {
        int bit =
            fp_lowest_unmasked(static_cast<unsigned>(fpu->sw), static_cast<unsigned>(fpu->cw));
#if defined(__SSE__)
        // The frame's structure in full, as the signal's context names it.
        const auto* frame = reinterpret_cast<const unsigned char*>(fpu);
        std::uint16_t magic;
        std::memcpy(&magic, frame + offsetof(_fpstate, magic), sizeof magic);
        if (bit < 0 && magic == X86_FXSR_MAGIC) {
            std::uint32_t mxcsr;
            std::memcpy(&mxcsr, frame + offsetof(_fpstate, mxcsr), sizeof mxcsr);
            bit = fp_lowest_unmasked(mxcsr, mxcsr >> 7);
        }
#endif
        if (bit >= 0) return static_cast<fp_exception>(bit);
    }
#endif
    return fp_exception_of_code(info->si_code);
}

// A SIGFPE that another process sent (kill, tkill, sigqueue: si_code of 0
// or below) is a signal like any other, not a fault of the arithmetic: the
// terminal is put back and the program dies of it, at the key wait (its
// modes in force) after writing what standard output still buffers, as the
// other ending signals do there.
void on_fpe(int sig, siginfo_t* info, void* context) {
    if (info->si_code <= 0) {
        const bool at_key_wait = terminal_changed();
        terminal_restore();
        if (at_key_wait) before_ending_signal();
        resend_with_default_action(sig);
        return;
    }
    fp_fault(trapped(info, static_cast<const ucontext_t*>(context)));
}

}  // namespace

fp_exception fp_exception_of_code(int si_code) {
    switch (si_code) {
        case FPE_FLTDIV:
        case FPE_INTDIV: return fp_divide_by_zero;
        case FPE_FLTOVF: return fp_overflow;
        case FPE_FLTUND: return fp_underflow;
        case FPE_FLTRES: return fp_inexact;
        default: return fp_invalid;
    }
}

void fp_establish() {
    struct sigaction action {};
    action.sa_sigaction = on_fpe;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    // Without the handler a fault would kill the program unreported.
    if (sigaction(SIGFPE, &action, nullptr) != 0)
        system_failure("cannot catch floating-point faults", errno);

#if defined(__x86_64__) || defined(__i386__)
    const std::uint16_t control = fp_control_word;
    asm volatile("fnclex\n\tfldcw %0" : : "m"(control));
#endif
#if defined(__x86_64__) || defined(__SSE__)
    const std::uint32_t sse = fp_sse_control;
    asm volatile("ldmxcsr %0" : : "m"(sse));
#endif
}
