/*
 * Repeats the caller's read until one result settles how the line ended.
 */
#include "platform/windows/console_line.h"

line_read read_console_line(console_reader read, void* context, control_record& events) {
    for (;;) {
        const console_read r = read(context);
        if (r.ok && r.got > 0) return {line_end::bytes, r.got, 0};
        // Asked before r.ok alone is tested, or an interrupt's 0 bytes would pass for the input's
        // end.
        if (events.came(control_event_wait_ms)) return {line_end::interrupted, 0, 0};
        if (r.ok) return {line_end::input_ended, 0, 0};
        if (r.error != ERROR_OPERATION_ABORTED) return {line_end::failed, 0, r.error};
    }
}
