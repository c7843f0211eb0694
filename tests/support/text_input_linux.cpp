/*
 * The text goes into an anonymous memory file, rewound after writing so that the stream reads it
 * from its first byte.
 */
#include "text_input.h"

#include <sys/mman.h>
#include <unistd.h>

text_input::text_input(std::string_view text) : fd_(memfd_create("input", 0)) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd_, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    lseek(fd_, 0, SEEK_SET);
    stream.fd = fd_;
}

text_input::~text_input() { close(fd_); }
