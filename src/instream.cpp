#include "instream.h"

#include <cerrno>
#include <unistd.h>

instream std_in{0};

namespace {

constexpr unsigned char ctrl_z = 0x1A;

bool refill(instream& in) {
    ssize_t got;
    do {
        got = read(in.fd, in.buf, sizeof in.buf);
    } while (got < 0 && errno == EINTR);
    in.pos = 0;
    in.len = got > 0 ? static_cast<std::size_t>(got) : 0;
    return got > 0;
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
