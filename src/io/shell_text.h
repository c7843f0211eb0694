// Text for the shell, around the dialogue: the usage text, the version
// line, a refused option and the table of passes.  Unlike the dialogue's
// texts, whose lines always end in CR LF as the DOS program's did, these
// end their lines as the platform's shell expects.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 text in the console's character set (the locale's, or code
// page 866), each line feed as the platform's line end.
std::string shell_text(std::string_view utf8);
