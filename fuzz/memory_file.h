// Anonymous files for the fuzz targets that run the program's units on
// their descriptors: an empty one, one that holds given bytes, read from
// its start, and the whole of what one holds.  The one home of the
// targets' memfd_create.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A new empty anonymous file, named name for /proc's listings.
int memory_file(const char* name);

// A new anonymous file with data in it, its offset at the start.
int memory_file_with(const std::uint8_t* data, std::size_t size);

// Everything fd holds, read from its start.
std::string memory_file_contents(int fd);
