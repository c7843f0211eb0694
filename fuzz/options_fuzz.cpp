// The command line on arbitrary arguments: the input, split at its NUL
// bytes, is the arguments after the program's name.  The first "--help" or
// "--version" among them must be answered with its text alone on standard
// output (here an anonymous file) and true; any other command line with
// nothing and false.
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

// The answer that the arguments ask for: "--help", "--version" or none.
std::string_view asked(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (argument == "--help" || argument == "--version") return argument;
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    saved_out = dup(1);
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

    const int out = memory_file("out");
    dup2(out, 1);
    const bool answered = answer_option(static_cast<int>(argv.size() - 1), argv.data());
    dup2(saved_out, 1);
    const std::string text = memory_file_contents(out);
    close(out);

    const std::string_view wanted = asked(arguments);
    if (answered != !wanted.empty()) std::abort();
    if (wanted.empty() && !text.empty()) std::abort();
    if (wanted == "--help" && !text.starts_with("Usage: 7-3 [--help | --version | --passes]\n"))
        std::abort();
    if (wanted == "--version" && (!text.starts_with("7-3 ") || text.find('\n') != text.size() - 1))
        std::abort();
    return 0;
}
