// The clear sequence from the terminal's compiled terminfo entry: the
// machine's own entries, the search through the directories, the two
// formats, padding, and entries that are corrupt or no entry at all.
#include "platform/linux/terminfo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Entries compiled by tic from tests/fixtures/terminfo/entries.src.
const fs::path fixtures = fs::path(FIXTURES_DIR) / "terminfo";

// A missing or empty entry fails the test that asked for it, so that no
// test passes for want of its fixture.
std::string fixture(const std::string& name) {
    std::ifstream file(fixtures / "t" / name, std::ios::binary);
    std::string entry{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(entry.empty()) << "no fixture " << name;
    return entry;
}

// A directory of its own for one test, removed with all it holds.
class scratch_directory {
public:
    scratch_directory() {
        std::error_code ignored;
        std::string pattern = (fs::temp_directory_path(ignored) / "terminfo_test.XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~scratch_directory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    scratch_directory(const scratch_directory&) = delete;
    scratch_directory& operator=(const scratch_directory&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void make_parent(const fs::path& path) {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
}

void write_file(const fs::path& path, const std::string& bytes) {
    make_parent(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sets the variables that steer the search for one test and puts back the
// values they had before.
class search_environment {
public:
    search_environment() {
        for (saved& variable : saved_) {
            if (const char* value = std::getenv(variable.name)) variable.value = value;
            unsetenv(variable.name);
        }
    }
    ~search_environment() {
        for (const saved& variable : saved_) {
            if (variable.value) {
                setenv(variable.name, variable.value->c_str(), 1);
            } else {
                unsetenv(variable.name);
            }
        }
    }
    search_environment(const search_environment&) = delete;
    search_environment& operator=(const search_environment&) = delete;
    void set(const char* name, const fs::path& value) { setenv(name, value.c_str(), 1); }

private:
    struct saved {
        const char* name;
        std::optional<std::string> value;
    };
    saved saved_[3] = {{"TERMINFO", {}}, {"TERMINFO_DIRS", {}}, {"HOME", {}}};
};

// The machine's entries give what its own `TERM=<name> clear -x` writes
// (ncurses 6.4, Debian 12; `od -c` of its output into a pipe, where no
// padding characters are sent).  Not `tput clear`: that also writes the E3
// capability, \E[3J, which erases the scrollback, for the entries that have
// it (xterm, xterm-256color, linux, tmux).  All of these entries come with
// ncurses-base, which every Debian system has.  Among them vt100's clear
// has padding, $<50>, and xterm-256color is in the extended number format.
TEST(Terminfo, ClearsAsTheMachinesClearDoes) {
    struct machine_case {
        const char* term;
        const char* clear;
    };
    const machine_case cases[] = {
        {"xterm", "\x1b[H\x1b[2J"}, {"xterm-256color", "\x1b[H\x1b[2J"}, {"linux", "\x1b[H\x1b[J"},
        {"vt100", "\x1b[H\x1b[J"},  {"screen", "\x1b[H\x1b[J"},          {"tmux", "\x1b[H\x1b[J"},
        {"ansi", "\x1b[H\x1b[J"},   {"rxvt", "\x1b[H\x1b[2J"},           {"dumb", ""},
    };
    search_environment environment;
    scratch_directory home;
    environment.set("HOME", home.path());
    for (const auto& c : cases) {
        EXPECT_EQ(terminfo_clear(c.term), std::optional<std::string>(c.clear)) << c.term;
    }
    EXPECT_EQ(terminfo_clear("no-such-terminal-type"), std::nullopt);
}

// The fixtures through $TERMINFO, which comes before the machine's own
// directories; what `TERMINFO=tests/fixtures/terminfo TERM=<name> clear -x`
// writes.
TEST(Terminfo, ReadsBothFormats) {
    struct fixture_case {
        const char* term;
        int magic;
        const char* clear;
    };
    const fixture_case cases[] = {
        {"ti-legacy", 0x011A, "\x1b[H\x1b[2J"},  // clear=\E[H\E[2J$<5*>
        {"ti-wide", 0x021E, "\x1b[H\x1b[J"},     // clear=\E[H\E[J$<50/>
        {"ti-first", 0x011A, "first"},
        {"ti-noclear", 0x011A, ""},
        {"ti-cancel", 0x011A, ""},  // the clear string's offset is -2
    };
    search_environment environment;
    environment.set("TERMINFO", fixtures);
    for (const auto& c : cases) {
        const std::string entry = fixture(c.term);
        ASSERT_GE(entry.size(), 2u) << c.term;
        EXPECT_EQ(static_cast<unsigned char>(entry[0]) | static_cast<unsigned char>(entry[1]) << 8,
                  c.magic)
            << c.term;
        EXPECT_EQ(terminfo_clear(c.term), std::optional<std::string>(c.clear)) << c.term;
    }
}

// What to put at an entry's place in a test of the search.
enum class content { first, second, third, truncated, fifo, directory, largest, too_large };

enum class place { terminfo, home, dirs_one, dirs_two };

struct placement {
    place where;
    bool hex;  // under "7a" rather than "z"
    content what;
};

void put(const fs::path& file, content what) {
    const std::string wide = fixture("ti-wide");
    std::error_code ignored;
    make_parent(file);
    switch (what) {
        case content::first: write_file(file, fixture("ti-first")); break;
        case content::second: write_file(file, fixture("ti-second")); break;
        case content::third: write_file(file, fixture("ti-third")); break;
        case content::truncated: write_file(file, fixture("ti-first").substr(0, 40)); break;
        case content::fifo: mkfifo(file.c_str(), 0600); break;
        case content::directory: fs::create_directory(file, ignored); break;
        case content::largest:
            write_file(file, wide + std::string(32768 - wide.size(), '\0'));
            break;
        case content::too_large:
            write_file(file, wide + std::string(32769 - wide.size(), '\0'));
            break;
    }
}

TEST(Terminfo, SearchesTheDirectoriesInOrder) {
    struct search_case {
        const char* what;
        std::vector<placement> files;
        const char* dirs;  // TERMINFO_DIRS, with 1 and 2 for its two directories
        std::optional<std::string> clear;
    };
    using enum place;
    using enum content;
    const search_case cases[] = {
        {"TERMINFO first",
         {{terminfo, false, first}, {home, false, second}, {dirs_one, false, third}},
         "1:2",
         "first"},
        {"then HOME/.terminfo", {{home, false, second}, {dirs_one, false, third}}, "1:2", "second"},
        {"then TERMINFO_DIRS",
         {{dirs_one, false, second}, {dirs_two, false, third}},
         "1:2",
         "second"},
        {"TERMINFO_DIRS in its own order",
         {{dirs_one, false, second}, {dirs_two, false, third}},
         "2:1",
         "third"},
        {"past empty elements", {{dirs_two, false, third}}, "::2", "third"},
        {"the letter before the hex",
         {{terminfo, false, first}, {terminfo, true, second}},
         "1:2",
         "first"},
        {"the hex", {{terminfo, true, second}}, "1:2", "second"},
        {"both forms before the next",
         {{terminfo, true, second}, {home, false, third}},
         "1:2",
         "second"},
        {"past a truncated entry",
         {{terminfo, false, truncated}, {home, false, second}},
         "1:2",
         "second"},
        {"past a truncated entry to the hex",
         {{terminfo, false, truncated}, {terminfo, true, second}},
         "1:2",
         "second"},
        {"past a FIFO", {{terminfo, false, fifo}, {home, false, second}}, "1:2", "second"},
        {"past a directory",
         {{terminfo, false, directory}, {home, false, second}},
         "1:2",
         "second"},
        {"the largest entry whole",
         {{terminfo, false, largest}, {home, false, second}},
         "1:2",
         "\x1b[H\x1b[J"},
        {"past a file too large",
         {{terminfo, false, too_large}, {home, false, second}},
         "1:2",
         "second"},
        {"nowhere", {}, "1:2", std::nullopt},
    };
    for (const auto& c : cases) {
        search_environment environment;
        scratch_directory scratch;
        const fs::path roots[] = {scratch.path() / "terminfo",
                                  scratch.path() / "home" / ".terminfo", scratch.path() / "one",
                                  scratch.path() / "two"};
        for (const placement& file : c.files) {
            put(roots[static_cast<int>(file.where)] / (file.hex ? "7a" : "z") / "zz-probe",
                file.what);
        }
        std::string dirs;
        for (const char* at = c.dirs; *at != '\0'; ++at) {
            dirs += *at == '1'   ? roots[2].string()
                    : *at == '2' ? roots[3].string()
                                 : std::string(1, *at);
        }
        environment.set("TERMINFO", roots[0]);
        environment.set("HOME", scratch.path() / "home");
        environment.set("TERMINFO_DIRS", dirs);
        alarm(10);  // a blocking open of the FIFO ends the run rather than hangs
        EXPECT_EQ(terminfo_clear("zz-probe"), c.clear) << c.what;
        alarm(0);
    }
}

// Each name would reach an entry if it were taken as a path.
TEST(Terminfo, RefusesNamesThatAreNoEntryName) {
    search_environment environment;
    scratch_directory scratch;
    environment.set("TERMINFO", scratch.path());
    environment.set("HOME", scratch.path());
    write_file(scratch.path() / "t" / "ti" / "first", fixture("ti-first"));
    write_file(scratch.path() / ".hidden", fixture("ti-first"));
    write_file(scratch.path() / "a" / "first", fixture("ti-first"));
    const char* const names[] = {nullptr, "", "ti/first", ".hidden", "../a/first"};
    for (const char* name : names) {
        EXPECT_EQ(terminfo_clear(name), std::nullopt) << (name ? name : "null");
    }
}

// The entry with its 16-bit number at offset at replaced by value.
std::string with_short(std::string entry, std::size_t at, int value) {
    // As a range: byte by byte, GCC 12 for POWER warns of a write past the
    // string, a false alarm.
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
    entry.replace(at, sizeof bytes, bytes, sizeof bytes);
    return entry;
}

std::string with_byte(std::string entry, std::size_t at, char value) {
    entry[at] = value;
    return entry;
}

TEST(Terminfo, CorruptEntriesGiveNothing) {
    // ti-first: a header of 12 bytes, 26 of names, no booleans or numbers,
    // the offsets of 6 strings from 38, clear's the last; its string table,
    // "first\0", from 50 to the end, 56.
    const std::string first = fixture("ti-first");
    ASSERT_EQ(first.size(), 56u);
    ASSERT_EQ(terminfo_entry_clear(first), "first");
    const std::string legacy = fixture("ti-legacy");
    const std::string wide = fixture("ti-wide");
    struct corrupt_case {
        const char* what;
        std::string entry;
    };
    const corrupt_case cases[] = {
        {"empty", ""},
        {"half a header", first.substr(0, 11)},
        {"the string table cut short", first.substr(0, 55)},
        {"no magic", with_byte(first, 0, 0x1B)},
        {"a negative size", with_short(first, 10, -1)},
        {"names past the end", with_short(first, 2, 0x7FFF)},
        {"names without their NUL", with_byte(first, 37, 'x')},
        {"an offset past the table", with_short(first, 48, 0x7FFF)},
        {"an offset below -2", with_short(first, 48, -3)},
        {"a table that ends inside the string", with_short(first, 10, 3)},
        {"a legacy entry over 4096 bytes", legacy + std::string(4097 - legacy.size(), '\0')},
        {"an extended entry over 32768 bytes", wide + std::string(32769 - wide.size(), '\0')},
    };
    for (const auto& c : cases) EXPECT_EQ(terminfo_entry_clear(c.entry), std::nullopt) << c.what;
    // The largest of each is still an entry.
    EXPECT_EQ(terminfo_entry_clear(legacy + std::string(4096 - legacy.size(), '\0')),
              "\x1b[H\x1b[2J");
    EXPECT_EQ(terminfo_entry_clear(wide + std::string(32768 - wide.size(), '\0')), "\x1b[H\x1b[J");
    // With five strings clear is absent; the table then starts where its
    // offset was, here with two bytes that would read as an offset past it.
    EXPECT_EQ(terminfo_entry_clear(with_short(with_short(first, 8, 5), 48, 0x6261)), "");
}

// What `clear -x` writes for an entry with each of these clear strings,
// compiled by tic; but for the last two, malformed delays, for which
// ncurses sends "a>b" and "a3>b": here a delay that does not parse goes out
// unchanged.
TEST(Terminfo, RemovesPadding) {
    struct padding_case {
        const char* in;
        const char* out;
    };
    const padding_case cases[] = {
        {"\x1b[H$<2>\x1b[J", "\x1b[H\x1b[J"},
        {"a$<5>b", "ab"},
        {"a$<0>b", "ab"},
        {"a$<10000>b", "ab"},
        {"a$<5.5*/>b", "ab"},
        {"a$<.5/>b", "ab"},
        {"a$<5.>b", "ab"},
        {"a$<.>b", "ab"},
        {"a$<5**>b", "ab"},
        {"a$<5/*>b", "ab"},
        {"a$<3>$<4>b", "ab"},
        {"a$<5>", "a"},
        {"$<3>", ""},
        {"a$<x>b", "a$<x>b"},
        {"a$<>b", "a$<>b"},
        {"a$<*>b", "a$<*>b"},
        {"a$<-1>b", "a$<-1>b"},
        {"a$< 5>b", "a$< 5>b"},
        {"a$<5", "a$<5"},
        {"a$", "a$"},
        {"a$$<3>b", "a$$<3>b"},
        {"a$x$<3>b", "a$xb"},
        {"a$$$<3>b", "a$$b"},
        {"\x80\x1b%p1%d", "\x80\x1b%p1%d"},
        {"a$<5x>b", "a$<5x>b"},
        {"a$<1.2.3>b", "a$<1.2.3>b"},
    };
    for (const auto& c : cases) EXPECT_EQ(without_terminfo_padding(c.in), c.out) << c.in;
}

}  // namespace
