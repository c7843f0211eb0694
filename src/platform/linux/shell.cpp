// Linux: a Unix shell, and the manual page.
#include "platform/shell.h"

namespace {

// The doubled backslash prints as \n, which the user's shell printf then turns into the line end.
constexpr usage_paragraphs english = {
    "Usage: 7-3 [--help | --version | --passes]\n",
    "  printf '10 0.01\\n' | 7-3\n",
    "",
    "The manual page 7-3(1) tells the rest.\n",
};

constexpr usage_paragraphs russian = {
    "Использование: 7-3 [--help | --version | --passes]\n",
    "  printf '10 0.01\\n' | 7-3\n",
    "",
    "Остальное описано на странице руководства 7-3(1).\n",
};

}  // namespace

std::string_view shell_line_end() { return "\n"; }

bool is_system_help_switch(std::string_view /*argument*/) { return false; }

// Bytes pass unchanged; the copy may outlive the argument's storage.
std::string shown_argument(std::string_view argument) { return std::string(argument); }

// Both texts have static storage, so the reference stays valid until the program ends.
const usage_paragraphs& platform_usage(bool in_russian) { return in_russian ? russian : english; }
