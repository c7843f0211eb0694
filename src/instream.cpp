#include "instream.h"

#include "failure.h"
#include "fdio.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

instream std_in{0};

namespace {

constexpr unsigned char ctrl_z = 0x1A;

// Where the first byte c of buf[from, to) stands, or to.
std::size_t find_byte(const instream& in, unsigned char c, std::size_t from, std::size_t to) {
    const void* found = std::memchr(in.buf + from, c, to - from);
    return found ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - in.buf) : to;
}

bool refill(instream& in) {
    const long got = read_some(in.fd, in.buf, sizeof in.buf);
    if (got < 0) system_failure("cannot read standard input", errno);
    in.pos = 0;
    in.plain_end = 0;  // no run is known in the new bytes yet
    in.len = static_cast<std::size_t>(got);
    in.stop = find_byte(in, ctrl_z, 0, in.len);
    return got > 0;
}

// True when the last refill may have stopped inside a line: it filled the
// whole buffer and its last byte does not end the line.  A terminal hands
// out at most one line per read, so the rest of that line is still queued.
bool line_cut_short(const instream& in) {
    return in.len == sizeof in.buf && in.buf[in.len - 1] != '\n';
}

}  // namespace

int in_getc_after_run(instream& in) {
    while (!in.ended) {
        if (in.pos == in.len) {
            if (!refill(in)) break;
        } else if (in.pos == in.stop) {
            break;  // the Ctrl-Z
        } else if (in.buf[in.pos] == '\r') {
            ++in.pos;
        } else {
            // Before the Ctrl-Z, the run goes on to the next carriage return.
            in.plain_end = find_byte(in, '\r', in.pos, in.stop);
            return in.buf[in.pos++];
        }
    }
    in.ended = true;
    return in_end;
}

void in_drop_rest_of_line(instream& in) {
    if (!isatty(in.fd) || !line_cut_short(in)) return;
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
