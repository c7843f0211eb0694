// A program on the same console as the program it starts, watching the
// console's input mode from outside:
//
//     console_probe REPORT ACTION PROGRAM [OUTPUT]
//
// It records the input mode, starts PROGRAM on its own console (its
// standard output the file OUTPUT, created anew, when one is named), waits until
// PROGRAM has switched line input off (the key wait has begun), and then,
// for the ACTION ctrl-c, sends the console's processes a Ctrl-C event as
// GenerateConsoleCtrlEvent does for any program on the console; for watch,
// nothing.  It writes to the file REPORT, a line as each thing happens:
//
//     before MODE
//     waiting MODE
//     exit STATUS after MODE
//
// with the modes in hexadecimal, so that a test reads the mode before,
// during and after the key wait, and knows when the wait has begun.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

// The probe itself stays: the Ctrl-C event is for the program it watches.
BOOL WINAPI stay_on_ctrl_c(DWORD event) { return event == CTRL_C_EVENT ? TRUE : FALSE; }

bool report(std::FILE* to, const char* line, DWORD a, DWORD b = 0) {
    if (std::fprintf(to, line, a, b) < 0) return false;
    return std::fflush(to) == 0;
}

int fail(const char* what) {
    std::fprintf(stderr, "console_probe: %s (error %lu)\n", what, GetLastError());
    return 2;
}

// Waits up to a minute for the console's line input to go off, polling the
// mode; false if the program ends or the time runs out first.
bool wait_for_key_wait(HANDLE input, HANDLE program, DWORD& mode) {
    const ULONGLONG end = GetTickCount64() + 60000;
    while (GetTickCount64() < end) {
        if (!GetConsoleMode(input, &mode)) return false;
        if ((mode & ENABLE_LINE_INPUT) == 0) return true;
        if (WaitForSingleObject(program, 1) != WAIT_TIMEOUT) return false;
    }
    return false;
}

// The program's standard output the file at path, its input and error the
// probe's own.
bool output_to(const wchar_t* path, STARTUPINFOW& startup) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = file;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: console_probe REPORT ctrl-c|watch PROGRAM [OUTPUT]\n");
        return 2;
    }
    const bool send_ctrl_c = std::wcscmp(argv[2], L"ctrl-c") == 0;
    std::FILE* to = _wfopen(argv[1], L"w");
    if (to == nullptr) return fail("cannot open the report");
    const HANDLE input =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD before;
    if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &before))
        return fail("no console input");
    if (!SetConsoleCtrlHandler(stay_on_ctrl_c, TRUE)) return fail("cannot catch Ctrl-C");
    if (!report(to, "before %lx\n", before)) return fail("cannot write the report");

    wchar_t command_line[MAX_PATH + 3];
    std::swprintf(command_line, MAX_PATH + 3, L"\"%ls\"", argv[3]);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (argc == 5 && !output_to(argv[4], startup)) return fail("cannot create the output file");
    PROCESS_INFORMATION program{};
    if (!CreateProcessW(nullptr, command_line, nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &program))
        return fail("cannot start the program");
    CloseHandle(program.hThread);

    DWORD during = 0;
    if (wait_for_key_wait(input, program.hProcess, during)) {
        if (!report(to, "waiting %lx\n", during)) return fail("cannot write the report");
        if (send_ctrl_c && !GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0))
            return fail("cannot send Ctrl-C");
    }
    if (WaitForSingleObject(program.hProcess, 60000) != WAIT_OBJECT_0)
        return fail("the program did not end");
    DWORD status = 0;
    DWORD after = 0;
    GetExitCodeProcess(program.hProcess, &status);
    GetConsoleMode(input, &after);
    if (!report(to, "exit %lu after %lx\n", status, after)) return fail("cannot write the report");
    return std::fclose(to) == 0 ? 0 : fail("cannot write the report");
}
