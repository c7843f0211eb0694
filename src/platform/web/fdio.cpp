// The standard descriptors of the page: standard input is the page's line
// editor, standard output and standard error its terminal.  There are no
// other descriptors.
#include "platform/fdio.h"

#include "platform/web/page.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

namespace {

// What is left of the last line typed: a read takes at most what it asks
// for, and the rest waits for the next read, as on a terminal.
std::string line;
std::size_t line_pos = 0;

bool is_standard(int fd) { return fd >= 0 && fd <= 2; }

}  // namespace

int write_all(int fd, const void* bytes, std::size_t count) {
    if (fd != 1 && fd != 2) return EBADF;
    page_write(std::string_view(static_cast<const char*>(bytes), count));
    return 0;
}

long read_some(int fd, void* buf, std::size_t count) {
    if (fd != 0) {
        errno = EBADF;
        return -1;
    }
    if (line_pos == line.size()) {
        line = page_line();
        line_pos = 0;
    }
    const std::size_t take = std::min(count, line.size() - line_pos);
    line.copy(static_cast<char*>(buf), take, line_pos);
    line_pos += take;
    return static_cast<long>(take);
}

// The page hands over a line only to a read, as the DOS console did, so
// standard input is readable just while a part of the last line is left,
// and nothing can make it so during a wait: the look is the whole wait.
bool wait_readable(int fd, int /*timeout_ms*/) { return fd == 0 && line_pos < line.size(); }

bool is_terminal(int fd) { return is_standard(fd); }

// The page's three standard descriptors are always open.
void reserve_standard_descriptors() {}
