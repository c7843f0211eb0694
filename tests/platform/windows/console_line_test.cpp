// A line read from the console told apart from the user's interrupt, with a
// stand-in for the console's read that plays the console's events in
// either order: the control event noted before the read comes back, or
// after.
#include "platform/windows/console_line.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// What one read of the stand-in does: what it gives back, and whether the
// control event comes before it returns or after.
enum class event_at { none, before, after };
struct scripted_read {
    console_read result;
    event_at event;
};

struct stand_in {
    std::vector<scripted_read> reads;
    control_record* events;
    std::size_t next = 0;
    std::thread late;
};

// The event comes later, on a thread of its own, as the console sends it;
// the reader's wait must take it.
void note_later(control_record* events) {
    Sleep(50);
    events->note();
}

console_read read_from(void* context) {
    auto& console = *static_cast<stand_in*>(context);
    const scripted_read& read = console.reads.at(console.next++);
    if (read.event == event_at::before) console.events->note();
    if (read.event == event_at::after) console.late = std::thread(note_later, console.events);
    return read.result;
}

constexpr console_read aborted{false, 0, ERROR_OPERATION_ABORTED};
constexpr console_read nothing{true, 0, 0};
constexpr console_read line{true, 6, 0};
constexpr console_read closed{false, 0, ERROR_INVALID_HANDLE};

TEST(ConsoleLine, AnInterruptedReadIsTheInterruptInEitherOrder) {
    struct line_case {
        const char* name;
        std::vector<scripted_read> reads;
        line_end end;
        DWORD got;
        std::size_t reads_made;
    };
    const line_case cases[] = {
        {"aborted, the event first", {{aborted, event_at::before}}, line_end::interrupted, 0, 1},
        {"aborted, the event after", {{aborted, event_at::after}}, line_end::interrupted, 0, 1},
        {"0 bytes, the event first", {{nothing, event_at::before}}, line_end::interrupted, 0, 1},
        {"0 bytes, the event after", {{nothing, event_at::after}}, line_end::interrupted, 0, 1},
        {"0 bytes and no event: Ctrl-Z, the end of the input",
         {{nothing, event_at::none}},
         line_end::input_ended,
         0,
         1},
        {"aborted and no event: Ctrl-C ignored, the line read again",
         {{aborted, event_at::none}, {line, event_at::none}},
         line_end::bytes,
         6,
         2},
        {"a line", {{line, event_at::none}}, line_end::bytes, 6, 1},
        {"a line, the event after it is for the next read",
         {{line, event_at::after}},
         line_end::bytes,
         6,
         1},
        {"a failure", {{closed, event_at::none}}, line_end::failed, 0, 1},
        {"a failure with the event after: the window closed",
         {{closed, event_at::after}},
         line_end::interrupted,
         0,
         1},
    };
    for (const auto& c : cases) {
        control_record events;
        stand_in console{c.reads, &events, 0, {}};
        const line_read got = read_console_line(read_from, &console, events);
        if (console.late.joinable()) console.late.join();
        EXPECT_EQ(got.end, c.end) << c.name;
        EXPECT_EQ(got.got, c.got) << c.name;
        EXPECT_EQ(got.error, c.end == line_end::failed ? closed.error : 0) << c.name;
        EXPECT_EQ(console.next, c.reads_made) << c.name;
    }
}

}  // namespace
