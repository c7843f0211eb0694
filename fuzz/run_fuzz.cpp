// The whole run on arbitrary standard-input bytes, in-process: the
// program's dialogue runs with descriptor 0 reading the bytes and descriptors 1
// and 2 going to anonymous files.  Every run must end with the dialogue and
// one answer line and the key's status, or with nothing on standard output
// and one of the fault reports with status 3.  Where the build has both
// extended types, the program of the other type (SEVEN_THREE_OTHER_TYPE,
// the x87 unit's for the software type's target and the other way round)
// then runs on the same bytes, and its status, output and report must be
// these to the byte, as the types test holds the two side by side.  A run
// that does not end is caught by libFuzzer's -timeout.
#include "memory_file.h"

#include "io/instream.h"
#include "io/outstream.h"
#include "platform/fpenv.h"
#include "program/dialogue.h"
#include "text/charset.h"

#include <cerrno>
#include <cfenv>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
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

// The end of a run: its status and what it wrote.
struct run_end {
    int status;
    std::string output;
    std::string report;
};

// The program of the other extended type on the same bytes, as a process
// of its own: standard input a file of the bytes, no terminal, the C locale.
run_end other_type_run(const char* program, const std::uint8_t* data, std::size_t size) {
    const int in = memory_file_with(data, size), out = memory_file("out"), err = memory_file("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    char* argv[] = {const_cast<char*>(program), nullptr};
    char* env[] = {const_cast<char*>("LC_ALL=C"), const_cast<char*>("ASAN_OPTIONS=detect_leaks=0"),
                   nullptr};
    pid_t pid;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, env) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    // libFuzzer's timer (-timeout) interrupts the wait now and then.
    int wait_status;
    pid_t waited;
    while ((waited = waitpid(pid, &wait_status, 0)) < 0 && errno == EINTR) {
    }
    if (waited != pid || !WIFEXITED(wait_status)) std::abort();
    run_end end{WEXITSTATUS(wait_status), memory_file_contents(out), memory_file_contents(err)};
    close(in);
    close(out);
    close(err);
    return end;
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
    const std::string_view other = SEVEN_THREE_OTHER_TYPE;
    if (!other.empty()) {
        const run_end end = other_type_run(other.data(), data, size);
        if (end.status != status || end.output != output || end.report != report) std::abort();
    }
    return 0;
}
