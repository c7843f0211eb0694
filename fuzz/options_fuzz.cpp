// The command line on arbitrary arguments: the input, split at its NUL
// bytes, is the arguments after the program's name.  What the program
// makes of them must be what a plain reading of its rules gives: the first
// --help, --version or other argument that begins with "-" (a lone "-" is
// none) decides, "--" ends the options, --passes counts before either.
// The answer must then be its text alone: the usage or the version line on
// standard output, status 0; a refusal, one line on standard error with
// status 2 whose every character is one that a terminal shows: in the C
// locale printable ASCII alone, in a UTF-8 locale well-formed UTF-8 with no
// C0 or C1 control and no DEL.  Each input runs in both locales.
#include "memory_file.h"
#include "program/options.h"
#include "text/charset.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

int saved_out = -1;
int saved_err = -1;

// The command line by the rules, from the arguments alone.
command_line expected(const std::vector<std::string>& arguments) {
    command_line line;
    for (const std::string& argument : arguments) {
        if (argument == "--") break;
        if (argument == "--passes") {
            line.passes = true;
            continue;
        }
        if (argument == "--help")
            line.act = command_line::action::usage;
        else if (argument == "--version")
            line.act = command_line::action::version;
        else if (argument.size() > 1 && argument[0] == '-')
            line.act = command_line::action::refusal;
        else
            continue;
        break;
    }
    return line;
}

// A text that ends in its one line feed.
bool one_line(const std::string& text) {
    return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

bool clean_ascii(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// The characters of well-formed UTF-8, or nothing when it is not.
std::optional<std::u32string> utf8_characters(std::string_view text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xc2 ? 0
                                   : lead < 0xe0 ? 2
                                   : lead < 0xf0 ? 3
                                   : lead < 0xf5 ? 4
                                                 : 0;
        if (length == 0 || at + length > text.size()) return std::nullopt;
        char32_t c = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            if ((next & 0xc0) != 0x80) return std::nullopt;
            c = c << 6 | (next & 0x3f);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return std::nullopt;
        out += c;
        at += length;
    }
    return out;
}

bool clean_utf8(std::string_view text) {
    const auto characters = utf8_characters(text);
    if (!characters) return false;
    for (const char32_t c : *characters)
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return false;
    return true;
}

// The refusal's line: one line, its every character shown as it is.
bool one_clean_line(const std::string& text, bool utf8) {
    if (!one_line(text)) return false;
    const std::string_view line(text.data(), text.size() - 1);
    return utf8 ? clean_utf8(line) : clean_ascii(line);
}

// The locale of the refusal's text, as the program's start sets it.
void use_locale(const char* name) {
    setenv("LC_ALL", name, 1);
    charset_setup();
}

// The answer to the line in the locale, held to its rules.
void check_answer(const command_line& line, bool utf8) {
    const int out = memory_file("out");
    const int err = memory_file("err");
    dup2(out, 1);
    dup2(err, 2);
    const int status = answer_command_line(line);
    dup2(saved_out, 1);
    dup2(saved_err, 2);
    const std::string out_text = memory_file_contents(out);
    const std::string err_text = memory_file_contents(err);
    close(out);
    close(err);

    switch (line.act) {
        case command_line::action::usage:
            if (status != 0 || !err_text.empty() ||
                !out_text.starts_with("Usage: 7-3 [--help | --version | --passes]\n"))
                std::abort();
            break;
        case command_line::action::version:
            if (status != 0 || !err_text.empty() || !out_text.starts_with("7-3 ") ||
                !one_line(out_text))
                std::abort();
            break;
        default:
            if (status != 2 || !out_text.empty() ||
                !err_text.starts_with("7-3: unknown option '") || !one_clean_line(err_text, utf8))
                std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The texts in English, whatever the machine's locale: LC_ALL, set for
    // each run, names no Russian one.
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    saved_out = dup(1);
    saved_err = dup(2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at <= bytes.size();) {
        const std::size_t nul = std::min(bytes.find('\0', at), bytes.size());
        arguments.emplace_back(bytes.substr(at, nul - at));
        at = nul + 1;
    }
    std::vector<char*> argv;
    std::string name = "7-3";
    argv.push_back(name.data());
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const command_line line = read_command_line(static_cast<int>(argv.size() - 1), argv.data());
    const command_line wanted = expected(arguments);
    if (line.act != wanted.act || line.passes != wanted.passes) std::abort();
    if (line.act == command_line::action::dialogue) return 0;
    for (const bool utf8 : {false, true}) {
        use_locale(utf8 ? "C.UTF-8" : "C");
        check_answer(line, utf8);
    }
    return 0;
}
