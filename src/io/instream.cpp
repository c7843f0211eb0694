#include "io/instream.h"

#include "platform/fdio.h"
#include "platform/run_end.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

instream std_in{0};

namespace {

constexpr unsigned char ctrl_z = 0x1A;

// Where the first byte c of bytes[0, n) stands, or n.
std::size_t find_byte(const unsigned char* bytes, unsigned char c, std::size_t n) {
    const void* found = std::memchr(bytes, c, n);
    return found ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes) : n;
}

// Drops the carriage returns of bytes[0, n), the rest moving down in order;
// returns how many bytes are left.  Text without them costs one memchr.
std::size_t drop_carriage_returns(unsigned char* bytes, std::size_t n) {
    const std::size_t first = find_byte(bytes, '\r', n);
    if (first == n) return n;
    return static_cast<std::size_t>(std::remove(bytes + first, bytes + n, '\r') - bytes);
}

// One read() of at most a buffer.  A terminal hands out at most one line
// per read, so a full buffer that does not end its line leaves the rest of
// that line queued.
bool refill(instream& in) {
    const long got = read_some(in.fd, in.buf, sizeof in.buf);
    if (got < 0) system_failure("cannot read standard input", errno);
    const auto bytes = static_cast<std::size_t>(got);
    in.line_cut_short = bytes == sizeof in.buf && in.buf[bytes - 1] != '\n';
    const std::size_t before_ctrl_z = find_byte(in.buf, ctrl_z, bytes);
    in.ctrl_z_read = before_ctrl_z < bytes;
    in.pos = 0;
    in.end = drop_carriage_returns(in.buf, before_ctrl_z);
    return got > 0;
}

}  // namespace

int in_getc_after_buffer(instream& in) {
    while (!in.ended) {
        if (in.ctrl_z_read || !refill(in))
            in.ended = true;
        else if (in.pos < in.end)
            return in.buf[in.pos++];
        // else the read held nothing but carriage returns: read on
    }
    return in_end;
}

namespace {

// Reads and drops the rest of a line that a read cut short; 0 or the errno
// of a read that failed.
int read_rest_of_cut_line(instream& in) {
    if (!in.line_cut_short || !is_terminal(in.fd)) return 0;
    in.line_cut_short = false;
    // A terminal in line mode reports itself readable only with a whole line
    // queued, so the rest is there at once; a line that ended with the end of
    // file character and filled the buffer exactly leaves nothing to wait for.
    unsigned char rest[512];
    for (;;) {
        if (!wait_readable(in.fd, 0)) return 0;
        const long got = read_some(in.fd, rest, sizeof rest);
        if (got < 0) return errno;
        if (got == 0 || rest[got - 1] == '\n' || static_cast<std::size_t>(got) < sizeof rest)
            return 0;
    }
}

}  // namespace

void in_drop_rest_of_line(instream& in) {
    if (const int error = read_rest_of_cut_line(in))
        system_failure("cannot read standard input", error);
}

void in_drop_rest_of_line_at_end(instream& in) {
    const int saved_errno = errno;
    read_rest_of_cut_line(in);
    errno = saved_errno;
}
