// The command line on arbitrary arguments: the input, split at its NUL
// bytes, is the arguments after the program's name.  What the program
// makes of them must be what a plain reading of its rules gives: the first
// --help, --version or other argument that begins with "-" (a lone "-" is
// none) decides, "--" ends the options, --passes counts before either.
// The answer must then be its text alone: the usage or the version line on
// standard output, status 0; a refusal, one line on standard error with no
// control character that could reach the terminal, status 2.
#include "memory_file.h"
#include "program/options.h"

#include <cstdint>
#include <cstdlib>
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

bool one_clean_line(const std::string& text) {
    if (text.empty() || text.back() != '\n') return false;
    for (std::size_t k = 0; k + 1 < text.size(); ++k)
        if (static_cast<unsigned char>(text[k]) < 0x20 || text[k] == 0x7f) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The texts in English, whatever the machine's locale.
    unsetenv("LC_ALL");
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
                out_text.find('\n') != out_text.size() - 1)
                std::abort();
            break;
        default:
            if (status != 2 || !out_text.empty() ||
                !err_text.starts_with("7-3: unknown option '") || !one_clean_line(err_text))
                std::abort();
    }
    return 0;
}
