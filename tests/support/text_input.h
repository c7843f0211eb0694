// An input stream over a fixed text, for the scanner tests.
#pragma once

#include "io/instream.h"

#include <string_view>

// Holds the text in an anonymous file that the stream reads as it would
// read standard input redirected from a file.
class text_input {
public:
    explicit text_input(std::string_view text);
    ~text_input();
    text_input(const text_input&) = delete;
    text_input& operator=(const text_input&) = delete;

    instream stream{-1};

private:
    int fd_;
};
