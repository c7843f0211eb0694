/*
 * Wraps memfd_create for the fuzz targets; a failed creation or write aborts the process, and the
 * caller closes each descriptor it gets.
 */
#include "memory_file.h"

#include "platform/fdio.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

int memory_file(const char* name) {
    const int fd = memfd_create(name, 0);
    if (fd < 0) std::abort();
    return fd;
}

int memory_file_with(const std::uint8_t* data, std::size_t size) {
    const int fd = memory_file("in");
    if (write_all(fd, data, size) != 0) std::abort();
    // Writing left the offset at the end, where a reader would find nothing.
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string memory_file_contents(int fd) {
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    return text;
}
