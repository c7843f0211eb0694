// Descriptors on Linux: read() and write() retried after EINTR and a short
// write, poll() while a descriptor left non-blocking (O_NONBLOCK) has
// nothing yet or no room; a closed standard descriptor is held by a
// stand-in opened the wrong way round (/dev/null).
#include "platform/fdio.h"

#include "platform/linux/clock.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

bool would_block(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Waits for events on fd without a deadline; a signal only restarts it.
// Returns 0 or the errno of a wait that failed.
int wait_for(int fd, short events) {
    pollfd ready{fd, events, 0};
    while (poll(&ready, 1, -1) < 0) {
        if (errno == EINTR) continue;
        return errno;
    }
    return 0;
}

}  // namespace

int write_all(int fd, const void* bytes, std::size_t count) {
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t done = write(fd, next, count);
        if (done < 0) {
            if (errno == EINTR) continue;
            if (!would_block(errno)) return errno;
            if (const int error = wait_for(fd, POLLOUT)) return error;
            continue;
        }
        next += done;
        count -= static_cast<std::size_t>(done);
    }
    return 0;
}

long read_some(int fd, void* buf, std::size_t count) {
    for (;;) {
        const ssize_t got = read(fd, buf, count);
        if (got >= 0) return got;
        if (errno == EINTR) continue;
        if (!would_block(errno)) return -1;
        if (const int error = wait_for(fd, POLLIN)) {
            errno = error;
            return -1;
        }
    }
}

bool wait_readable(int fd, int timeout_ms) {
    const timespec start = clock_now();
    for (;;) {
        int left = -1;
        if (timeout_ms >= 0) {
            const long passed = milliseconds_since(start);
            left = passed >= timeout_ms ? 0 : static_cast<int>(timeout_ms - passed);
        }
        pollfd ready{fd, POLLIN, 0};
        const int n = poll(&ready, 1, left);
        if (n >= 0) return n > 0;
        if (errno != EINTR) return false;
    }
}

bool is_terminal(int fd) { return isatty(fd) == 1; }

void reserve_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // Opened write-only for input and read-only for output: every
        // transfer on it fails as it would on the closed descriptor.
        const int stand_in = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (stand_in >= 0 && stand_in != fd) close(stand_in);
    }
}
