// The key decoder on arbitrary bytes at varied timing: the bytes go
// through a pipe in pieces, a writer thread handing over the next piece once
// the decoder has taken all of the last, and the decoder reads keys until the
// pipe ends.  Every key must be 0-255 and take at least one byte.  The first
// byte chooses the locale, the wait for the rest of a key (none, so that a
// key cut at a piece's end ends there, or a long one that the next piece
// always meets) and the size of the pieces.
#include "platform/fdio.h"
#include "platform/key.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace {

// Waits until the reader has taken everything from the pipe.
void await_drained(int read_end) {
    for (int queued = 1; queued > 0;) {
        if (ioctl(read_end, FIONREAD, &queued) != 0) std::abort();
        if (queued > 0) usleep(20);
    }
}

void hand_over(int read_end, int write_end, const std::uint8_t* data, std::size_t size,
               std::size_t piece) {
    for (std::size_t at = 0; at < size; at += piece) {
        const std::size_t n = size - at < piece ? size - at : piece;
        if (write_all(write_end, data + at, n) != 0) std::abort();
        await_drained(read_end);
    }
    close(write_end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned choice = data[0];
    ++data;
    --size;
    std::setlocale(LC_CTYPE, choice & 1 ? "C.UTF-8" : "C");
    setenv("ESCDELAY", choice & 2 ? "0" : "1000", 1);
    const std::size_t piece = size == 0 ? 1 : (choice >> 2) % size + 1;

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) std::abort();
    std::thread writer(hand_over, ends[0], ends[1], data, size, piece);
    std::size_t keys = 0;
    for (int key; (key = read_key(ends[0])) >= 0;) {
        if (key > 255 || ++keys > size) std::abort();
    }
    writer.join();
    close(ends[0]);
    return 0;
}
