// The whole run on arbitrary standard-input bytes, in-process: the
// program's dialogue runs with descriptor 0 reading the bytes and descriptors 1
// and 2 going to anonymous files.  Every run must end with the dialogue and
// one answer line and the key's status, or with nothing on standard output
// and one of the fault reports with status 3.  A run that does not end is
// caught by libFuzzer's -timeout.
#include "memory_file.h"

#include "io/instream.h"
#include "io/outstream.h"
#include "platform/fpenv.h"
#include "program/dialogue.h"
#include "text/charset.h"

#include <cfenv>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

sigjmp_buf end_of_run;
int status = 0;
int saved[3];

const std::string prompts =
    "\r\n \x82\xa2\xa5\xa4\xa8\xe2\xa5 \xad\xa0\xe7\xa0\xab\xec\xad\xae\xa5 \xe7\xa8\xe1\xab\xae "
    "\xe0\xa0\xa7\xa1\xa8\xa5\xad\xa8\xa9 n\r\n\r\n \x82\xa2\xa5\xa4\xa8\xe2\xa5 "
    "\xe2\xae\xe7\xad\xae\xe1\xe2\xec \r\n";
const std::string answer_head = "\r\n \x8e\xe2\xa2\xa5\xe2: i=";

bool is_answer(const std::string& out) {
    if (out.compare(0, prompts.size(), prompts) != 0) return false;
    std::string rest = out.substr(prompts.size());
    if (rest.compare(0, answer_head.size(), answer_head) != 0) return false;
    rest = rest.substr(answer_head.size());
    // [-]digits.dddddd then " " CR LF
    if (rest.size() < 11 || rest.compare(rest.size() - 3, 3, " \r\n") != 0) return false;
    const std::string number = rest.substr(0, rest.size() - 3);
    const std::size_t point = number.find('.');
    return point != std::string::npos && number.size() - point == 7 &&
           number.find_first_not_of("-0123456789.") == std::string::npos;
}

bool is_fault_report(const std::string& err) {
    for (const char* text : {"Domain", "Divide by 0", "Overflow"})
        if (err ==
            std::string("Floating point error: ") + text + ".\r\nAbnormal program termination\r\n")
            return true;
    return false;
}

}  // namespace

// The fault report's end comes back here instead of ending the process.
void end_run(int code) {
    status = code;
    siglongjmp(end_of_run, 1);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("LC_ALL", "C", 1);  // code page 866 texts
    unsetenv("TERM");          // no screen clearing
    for (int fd = 0; fd < 3; ++fd) saved[fd] = dup(fd);
    charset_setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int in = memory_file_with(data, size), out = memory_file("out"), err = memory_file("err");
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std_in = instream{0};
    std_out = outstream{1};
    out_setup();
    fp_establish();
    if (sigsetjmp(end_of_run, 1) == 0) {
        status = dialogue();
        fp_sync();
        out_flush(std_out);
    }
    std::fesetenv(FE_DFL_ENV);
    for (int fd = 0; fd < 3; ++fd) dup2(saved[fd], fd);

    const std::string output = memory_file_contents(out), report = memory_file_contents(err);
    close(in);
    close(out);
    close(err);
    const bool answered = status >= 0 && status <= 255 && report.empty() && is_answer(output);
    const bool faulted = status == 3 && output.empty() && is_fault_report(report);
    if (!answered && !faulted) std::abort();
    return 0;
}
