// An input stream over a fixed text, for the scanner tests.
#pragma once

#include "instream.h"

#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

// Holds the text in an anonymous file that the stream reads as it would
// read standard input redirected from a file.
class text_input {
public:
    explicit text_input(std::string_view text) : fd_(memfd_create("input", 0)) {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = write(fd_, text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        lseek(fd_, 0, SEEK_SET);
        stream.fd = fd_;
    }
    ~text_input() { close(fd_); }
    text_input(const text_input&) = delete;
    text_input& operator=(const text_input&) = delete;

    instream stream{-1};

private:
    int fd_;
};
