#include "instream.h"

#include "failure.h"
#include "fdio.h"

#include <cerrno>

instream std_in{0};

namespace {

constexpr unsigned char ctrl_z = 0x1A;

bool refill(instream& in) {
    const long got = read_some(in.fd, in.buf, sizeof in.buf);
    if (got < 0) system_failure("cannot read standard input", errno);
    in.pos = 0;
    in.len = static_cast<std::size_t>(got);
    return got > 0;
}

// True when the last refill may have stopped inside a line: it filled the
// whole buffer and its last byte does not end the line.  A terminal hands
// out at most one line per read, so the rest of that line is still queued.
bool line_cut_short(const instream& in) {
    return in.len == sizeof in.buf && in.buf[in.len - 1] != '\n';
}

}  // namespace

int in_getc(instream& in) {
    if (in.pushed >= 0) {
        const int c = in.pushed;
        in.pushed = -1;
        return c;
    }
    while (!in.ended) {
        if (in.pos == in.len && !refill(in)) break;
        const unsigned char c = in.buf[in.pos++];
        if (c == '\r') continue;
        if (c == ctrl_z) break;
        return c;
    }
    in.ended = true;
    return in_end;
}

void in_ungetc(instream& in, int c) {
    if (c != in_end) in.pushed = c;
}

void in_drop_rest_of_line(instream& in) {
    if (!is_terminal(in.fd) || !line_cut_short(in)) return;
    // A terminal in line mode reports itself readable only with a whole line
    // queued, so the rest is there at once; a line that ended with the end of
    // file character and filled the buffer exactly leaves nothing to wait for.
    unsigned char rest[512];
    for (;;) {
        if (!wait_readable(in.fd, 0)) return;
        const long got = read_some(in.fd, rest, sizeof rest);
        if (got < 0) system_failure("cannot read standard input", errno);
        if (got == 0 || rest[got - 1] == '\n' || static_cast<std::size_t>(got) < sizeof rest) return;
    }
}
