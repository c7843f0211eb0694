/*
 * Text from print is formatted, converted, given its carriage returns and then sent at once or
 * gathered in the stream's buffer. Streams start unbuffered, so out_setup has to run before the
 * first output that is to be gathered. What is gathered goes out when the buffer fills or at a
 * flush.
 */
#include "io/outstream.h"

#include "io/format.h"
#include "platform/fdio.h"
#include "platform/fpenv.h"
#include "platform/run_end.h"
#include "text/charset.h"

#include <cstdarg>
#include <string>

outstream std_out{1};

namespace {

// Lost output is never a success: the run ends with the reason.
void send(int fd, const char* bytes, std::size_t count) {
    if (const int error = write_all(fd, bytes, count))
        system_failure("cannot write standard output", error);
}

void put(outstream& out, const char* bytes, std::size_t count) {
    if (!out.buffered) {
        send(out.fd, bytes, count);
        return;
    }
    // With an empty buffer, 600 bytes fill it, send 512 and leave 88 waiting.
    while (count > 0) {
        if (out.len == sizeof out.buf) out_flush(out);
        std::size_t room = sizeof out.buf - out.len;
        std::size_t take = count < room ? count : room;
        for (std::size_t k = 0; k < take; ++k) out.buf[out.len + k] = bytes[k];
        out.len += take;
        bytes += take;
        count -= take;
    }
    if (out.len == sizeof out.buf) out_flush(out);
}

}  // namespace

void out_setup() { std_out.buffered = !is_terminal(std_out.fd); }

void out_write(outstream& out, std::string_view bytes) {
    std::string lines;
    lines.reserve(bytes.size() + 8);
    for (const char c : bytes) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    put(out, lines.data(), lines.size());
}

void out_flush(outstream& out) {
    const std::size_t count = out.len;
    out.len = 0;  // a failure ends the run: nothing is ever sent twice
    send(out.fd, out.buf, count);
}

void out_flush_at_signal(outstream& out) {
    write_all(out.fd, out.buf, out.len);
    out.len = 0;
}

void print(const char* format, ...) {
    // A pending x87 fault has to arrive here, before format_text holds the exceptions off and
    // before the text goes out.
    fp_sync();
    va_list args;
    va_start(args, format);
    const std::string text = format_text(format, args);
    va_end(args);
    out_write(std_out, to_console_charset(text));
}
