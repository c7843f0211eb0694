// The page: it has no command line, and shows no usage text; its lines
// end in a line feed, which its terminal is set to take as a new line.
#include "platform/shell.h"

namespace {

constexpr usage_paragraphs none = {"", "", "", ""};

}  // namespace

std::string_view shell_line_end() { return "\n"; }

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool is_system_option(std::string_view /*argument*/) { return false; }

bool is_system_help_switch(std::string_view /*argument*/) { return false; }

// The page has no command line; an argument, were one shown, would go out
// as its printable ASCII alone.
std::string shown_argument(std::string_view argument) {
    std::string out(argument);
    for (char& c : out)
        if (c < 0x20 || c > 0x7E) c = '?';
    return out;
}

const usage_paragraphs& platform_usage(bool /*russian*/) { return none; }
