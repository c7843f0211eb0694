// The terminal's own sequences, read from its compiled terminfo entry.
//
// A compiled entry (term(5)) is a header of six little-endian 16-bit
// numbers (magic, size of the names, count of booleans, of numbers, of
// string offsets, size of the string table), then those sections in that
// order, with one alignment byte before the numbers when the names and
// booleans take an odd number of bytes.  The library's extensions may follow
// the string table; the clear string is never among them.
#include "platform/linux/terminfo.h"

#include "platform/fdio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>

namespace {

constexpr int legacy_magic = 0432;          // numbers of 16 bits
constexpr int extended_magic = 01036;       // numbers of 32 bits
constexpr std::size_t legacy_limit = 4096;  // the largest entry of each
constexpr std::size_t extended_limit = 32768;
constexpr std::size_t header_size = 12;
constexpr std::size_t clear_screen = 5;  // index among the strings
constexpr int absent = -1;
constexpr int cancelled = -2;

// The signed little-endian 16-bit number at offset at of bytes, which the
// caller has checked holds it.
int short_at(std::string_view bytes, std::size_t at) {
    const int low = static_cast<unsigned char>(bytes[at]);
    const int high = static_cast<unsigned char>(bytes[at + 1]);
    const int value = low | high << 8;
    return value >= 0x8000 ? value - 0x10000 : value;
}

// Where the sections of an entry begin, once checked to lie in the entry.
struct layout {
    std::size_t names_size;
    std::size_t string_count;
    std::size_t offsets;  // of the string offsets
    std::size_t table;    // of the string table
    std::size_t table_size;
};

// The layout of entry from its header; nullopt when the magic is neither
// format's, the entry is larger than its format allows, a size is negative
// or the sections run past the end.
std::optional<layout> entry_layout(std::string_view entry) {
    if (entry.size() < header_size) return std::nullopt;
    const int magic = short_at(entry, 0);
    const std::size_t number_size = magic == extended_magic ? 4 : 2;
    const std::size_t limit = magic == extended_magic ? extended_limit : legacy_limit;
    if ((magic != legacy_magic && magic != extended_magic) || entry.size() > limit) {
        return std::nullopt;
    }
    // The five sizes after the magic: of the names, the booleans, the
    // numbers, the string offsets and the string table.
    std::size_t sizes[5];
    for (std::size_t i = 0; i < 5; ++i) {
        const int size = short_at(entry, 2 + 2 * i);
        if (size < 0) return std::nullopt;
        sizes[i] = static_cast<std::size_t>(size);
    }
    const auto [names_size, boolean_count, number_count, string_count, table_size] = sizes;
    layout sections{names_size, string_count, 0, 0, table_size};
    std::size_t end = header_size + names_size + boolean_count;
    end += end % 2;
    end += number_count * number_size;
    sections.offsets = end;
    end += string_count * 2;
    sections.table = end;
    end += table_size;
    if (end > entry.size()) return std::nullopt;
    return sections;
}

// The number of bytes of the delay at the start of s, or 0 when s does not
// start with one.
std::size_t delay_length(std::string_view s) {
    if (!s.starts_with("$<")) return 0;
    std::size_t at = 2;
    std::size_t figures = 0;
    const auto skip_digits = [&] {
        for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at) ++figures;
    };
    skip_digits();
    if (at < s.size() && s[at] == '.') {
        ++at;
        ++figures;
        skip_digits();
    }
    if (figures == 0) return 0;
    while (at < s.size() && (s[at] == '*' || s[at] == '/')) ++at;
    return at < s.size() && s[at] == '>' ? at + 1 : 0;
}

bool names_an_entry(const char* term) {
    if (term == nullptr || *term == '\0' || *term == '.') return false;
    return std::string_view(term).find('/') == std::string_view::npos;
}

// The content of the regular file open on fd if it has at most limit bytes.
// The buffer is the size fstat gives, not the limit, so that a small entry
// costs no more than its bytes.
std::optional<std::string> read_at_most(int fd, std::size_t limit) {
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<std::size_t>(status.st_size) > limit)
        return std::nullopt;
    // One byte more than the size tells a file that has grown since, or
    // is longer than the limit: it is not taken.
    const auto size = static_cast<std::size_t>(status.st_size);
    std::string bytes(size + 1, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const long got = read_some(fd, bytes.data() + filled, bytes.size() - filled);
        if (got == 0) break;
        if (got < 0) return std::nullopt;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > size) return std::nullopt;
    bytes.resize(filled);
    return bytes;
}

// The content of the file at path, when it is a regular file no larger than
// any entry.  Non-blocking, so that a FIFO in its place cannot hang the
// program before fstat rejects it.
std::optional<std::string> read_entry_file(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes = read_at_most(fd, extended_limit);
    close(fd);
    return bytes;
}

// The clear string of term's entry in directory dir, under its first
// character and then, as on file systems that ignore case, under that
// character's code in hex.
std::optional<std::string> clear_in_directory(std::string_view dir, std::string_view term) {
    static constexpr char hex[] = "0123456789abcdef";
    const auto first = static_cast<unsigned char>(term[0]);
    const std::string subdirectories[] = {
        std::string(1, term[0]),
        std::string{hex[first >> 4], hex[first & 0xF]},
    };
    for (const std::string& subdirectory : subdirectories) {
        std::string path(dir);
        path += '/';
        path += subdirectory;
        path += '/';
        path += term;
        if (const auto entry = read_entry_file(path)) {
            if (auto clear = terminfo_entry_clear(*entry)) return clear;
        }
    }
    return std::nullopt;
}

// The value of the environment variable name when it is set and not empty.
std::optional<std::string_view> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string_view(value);
}

constexpr const char* system_directories[] = {"/etc/terminfo", "/lib/terminfo",
                                              "/usr/share/terminfo"};

// The clear string of term's entry in the first directory of the
// colon-separated list that holds a readable one.
std::optional<std::string> clear_in_list(std::string_view list, std::string_view term) {
    while (true) {
        const std::size_t colon = list.find(':');
        const std::string_view dir = list.substr(0, colon);
        if (auto clear = clear_in_directory(dir.empty() ? system_directories[0] : dir, term)) {
            return clear;
        }
        if (colon == std::string_view::npos) return std::nullopt;
        list.remove_prefix(colon + 1);
    }
}

}  // namespace

std::string without_terminfo_padding(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t at = 0;
    while (at < s.size()) {
        if (s[at] != '$') {
            out += s[at++];
        } else if (const std::size_t delay = delay_length(s.substr(at))) {
            at += delay;
        } else {
            const std::size_t pair = s.size() - at < 2 ? 1 : 2;
            out += s.substr(at, pair);
            at += pair;
        }
    }
    return out;
}

std::optional<std::string> terminfo_entry_clear(std::string_view entry) {
    const std::optional<layout> sections = entry_layout(entry);
    if (!sections) return std::nullopt;
    // The names end with a NUL; without it this is no entry.
    if (sections->names_size == 0 || entry[header_size + sections->names_size - 1] != '\0') {
        return std::nullopt;
    }
    if (sections->string_count <= clear_screen) return std::string();
    const int offset = short_at(entry, sections->offsets + 2 * clear_screen);
    if (offset == absent || offset == cancelled) return std::string();
    if (offset < 0 || static_cast<std::size_t>(offset) >= sections->table_size) {
        return std::nullopt;
    }
    const std::string_view rest =
        entry.substr(sections->table + static_cast<std::size_t>(offset),
                     sections->table_size - static_cast<std::size_t>(offset));
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    return without_terminfo_padding(rest.substr(0, end));
}

std::optional<std::string> terminfo_clear(const char* term) {
    if (!names_an_entry(term)) return std::nullopt;
    const std::string_view name(term);
    if (const auto dir = environment("TERMINFO")) {
        if (auto clear = clear_in_directory(*dir, name)) return clear;
    }
    if (const auto home = environment("HOME")) {
        if (auto clear = clear_in_directory(std::string(*home) + "/.terminfo", name)) return clear;
    }
    if (const auto dirs = environment("TERMINFO_DIRS")) {
        if (auto clear = clear_in_list(*dirs, name)) return clear;
    }
    for (const char* dir : system_directories) {
        if (auto clear = clear_in_directory(dir, name)) return clear;
    }
    return std::nullopt;
}
