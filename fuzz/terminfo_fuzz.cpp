// The terminfo reader on arbitrary entry files: the parser must take any
// bytes without fault, and the lookup must find an entry written where
// TERMINFO, HOME or TERMINFO_DIRS points and give what the parser gives for
// its bytes (nothing when they are no entry).  Where the file goes follows
// from the input's size, so that every place is tried.
#include "platform/fdio.h"
#include "platform/linux/terminfo.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A type no system entry has, so that only the file written here answers.
constexpr const char* term = "fuzz-term";

std::string root;  // a fresh directory of this process

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    if (write_all(fd, data, size) != 0) std::abort();
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char name[] = "/tmp/terminfo_fuzz.XXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    root = name;
    // TERMINFO itself, ~/.terminfo, and a directory of TERMINFO_DIRS after
    // one that does not exist; each with both subdirectories of the type.
    for (const char* dir : {"/terminfo", "/home", "/home/.terminfo", "/dirs"})
        mkdir((root + dir).c_str(), 0700);
    for (const char* dir : {"/terminfo", "/home/.terminfo", "/dirs"}) {
        mkdir((root + dir + "/f").c_str(), 0700);
        mkdir((root + dir + "/66").c_str(), 0700);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> parsed = terminfo_entry_clear(bytes);

    static const char* const places[] = {"/terminfo", "/home/.terminfo", "/dirs"};
    const std::string dir = root + places[size % 3];
    const std::string path = dir + (size / 3 % 2 == 0 ? "/f/" : "/66/") + term;
    write_file(path, data, size);
    unsetenv("TERMINFO");
    unsetenv("TERMINFO_DIRS");
    setenv("HOME", (root + "/home").c_str(), 1);
    if (size % 3 == 0) setenv("TERMINFO", dir.c_str(), 1);
    if (size % 3 == 2) setenv("TERMINFO_DIRS", (root + "/none:" + dir).c_str(), 1);
    const std::optional<std::string> found = terminfo_clear(term);
    unlink(path.c_str());

    if (found != parsed) std::abort();
    return 0;
}
