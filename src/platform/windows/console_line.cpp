#include "platform/windows/console_line.h"

line_read read_console_line(console_reader read, void* context, control_record& events) {
    for (;;) {
        const console_read r = read(context);
        if (r.ok && r.got > 0) return {line_end::bytes, r.got, 0};
        const bool aborted = !r.ok && r.error == ERROR_OPERATION_ABORTED;
        if (!r.ok && !aborted) return {line_end::failed, 0, r.error};
        if (events.came(control_event_wait_ms)) return {line_end::interrupted, 0, 0};
        if (!aborted) return {line_end::input_ended, 0, 0};
    }
}
