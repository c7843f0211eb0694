"""The oldest Windows the program runs on, as README.txt names it: 64-bit
Windows Vista.  A program that imports a function the system lacks does not
start at all, so every function the program imports is one that Vista's
system libraries export, and the header asks for no newer system.  A new
import fails here until it has been checked against Vista and listed."""
import struct
import unittest

from program import PROGRAM, WINDOWS

# Each library the program imports from, with the functions it takes; each
# of them is exported by 64-bit Windows Vista (GetTickCount64 and the slim
# reader/writer locks are the newest, Vista's own).
VISTA = {
    "advapi32.dll": {"CryptAcquireContextA", "CryptGenRandom", "CryptReleaseContext"},
    "kernel32.dll": {
        "AcquireSRWLockExclusive", "AddVectoredExceptionHandler", "CloseHandle", "CreateEventA",
        "CreateEventW", "CreateFileW", "CreateSemaphoreA", "DeleteCriticalSection", "DuplicateHandle",
        "EnterCriticalSection", "ExitProcess", "FillConsoleOutputAttribute", "FillConsoleOutputCharacterW",
        "FlushConsoleInputBuffer", "GetConsoleMode", "GetConsoleScreenBufferInfo", "GetCurrentProcess",
        "GetCurrentProcessId", "GetCurrentThread", "GetCurrentThreadId", "GetFileType",
        "GetHandleInformation", "GetLastError", "GetModuleHandleW", "GetProcAddress",
        "GetProcessAffinityMask", "GetStartupInfoA", "GetSystemTimeAsFileTime", "GetThreadContext",
        "GetThreadPriority", "GetTickCount64", "InitializeCriticalSection", "IsDBCSLeadByteEx",
        "IsDebuggerPresent", "LeaveCriticalSection", "LoadLibraryW", "MultiByteToWideChar", "OpenProcess",
        "OutputDebugStringA", "PeekNamedPipe", "RaiseException", "ReadConsoleInputW", "ReadFile",
        "ReleaseSRWLockExclusive", "ReleaseSemaphore", "RemoveVectoredExceptionHandler", "ResetEvent",
        "ResumeThread", "RtlCaptureContext", "RtlLookupFunctionEntry", "RtlUnwindEx", "RtlVirtualUnwind",
        "SetConsoleCtrlHandler", "SetConsoleCursorPosition", "SetConsoleMode", "SetEvent", "SetLastError",
        "SetProcessAffinityMask", "SetThreadContext", "SetThreadPriority", "SetUnhandledExceptionFilter",
        "Sleep", "SuspendThread", "TlsAlloc", "TlsGetValue", "TlsSetValue", "TryEnterCriticalSection",
        "VirtualProtect", "VirtualQuery", "WaitForMultipleObjects", "WaitForSingleObject",
        "WideCharToMultiByte", "WriteConsoleW", "WriteFile", "__C_specific_handler",
    },
    # The system's C runtime, the same library since Windows XP; the
    # program takes only what the runtime of XP already had.
    "msvcrt.dll": None,
}

# Vista is Windows 6.0.
VISTA_VERSION = (6, 0)


class PortableExecutable:
    """The parts of a PE file that tell what it needs to start."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        sections = struct.unpack_from("<H", self.data, pe + 6)[0]
        optional_size = struct.unpack_from("<H", self.data, pe + 20)[0]
        optional = pe + 24
        if struct.unpack_from("<H", self.data, optional)[0] != 0x20B:
            raise ValueError("not a 64-bit program")
        self.os_version = struct.unpack_from("<HH", self.data, optional + 40)
        self.subsystem_version = struct.unpack_from("<HH", self.data, optional + 48)
        self.import_table = struct.unpack_from("<I", self.data, optional + 112 + 8)[0]
        table = optional + optional_size
        self.sections = [struct.unpack_from("<8xIIII", self.data, table + 40 * k) for k in range(sections)]

    def offset(self, rva):
        for size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(size, raw_size):
                return rva - address + raw
        raise ValueError("address %#x in no section" % rva)

    def string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imports(self):
        """Each library's name, lower case, with the names of the functions
        taken from it."""
        found = {}
        entry = self.offset(self.import_table)
        while True:
            lookup, _, _, name, thunk = struct.unpack_from("<IIIII", self.data, entry)
            if name == 0:
                return found
            names = found.setdefault(self.string(name).lower(), set())
            at = self.offset(lookup or thunk)
            while True:
                item = struct.unpack_from("<Q", self.data, at)[0]
                if item == 0:
                    break
                if not item >> 63:
                    names.add(self.string((item & 0x7FFFFFFF) + 2))
                at += 8
            entry += 20


@unittest.skipUnless(WINDOWS, "the Windows build")
class OldestWindows(unittest.TestCase):
    def test_every_import_is_one_that_vista_has(self):
        program = PortableExecutable(PROGRAM)
        imports = program.imports()
        self.assertEqual(set(imports) - set(VISTA), set())
        for library, names in imports.items():
            if VISTA[library] is not None:
                with self.subTest(library=library):
                    self.assertEqual(names - VISTA[library], set(), "not checked against Vista")

    def test_the_header_asks_for_no_newer_windows(self):
        program = PortableExecutable(PROGRAM)
        self.assertLessEqual(program.os_version, VISTA_VERSION)
        self.assertLessEqual(program.subsystem_version, VISTA_VERSION)


if __name__ == "__main__":
    unittest.main()
