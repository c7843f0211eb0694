# Linux: the terminal through termios and terminfo, signals, descriptors,
# the x87 unit's traps as SIGFPE (glibc's signal frame), and the locale's
# character set.  The key wait is the terminal-like consoles' shared one.
set(PLATFORM_SOURCES
  src/platform/linux/console.cpp
  src/platform/linux/fdio.cpp
  src/platform/linux/fpenv.cpp
  src/platform/linux/key.cpp
  src/platform/linux/language.cpp
  src/platform/linux/shell.cpp
  src/platform/linux/signals.cpp
  src/platform/linux/terminal.cpp
  src/platform/linux/terminfo.cpp
  src/platform/key_wait.cpp
  src/text/charset_locale.cpp
)
# The core is compiled as a program's code (-fPIE after CMake's -fPIC for a
# library): its data is reached without the indirections a shared library
# needs, the software type's flag of its short way among it.
set(PLATFORM_CORE_COMPILE_OPTIONS -fPIE)
# A read-only relocation table bound at start; the program position
# independent, and static where it can be (-static-pie).
set(PLATFORM_LINK_OPTIONS -Wl,-z,relro,-z,now)
# The relative relocations packed (DT_RELR) where the linker can: a start
# then applies a few words of bitmaps in place of a table entry a pointer.
include(CheckLinkerFlag)
check_linker_flag(CXX -Wl,-z,pack-relative-relocs SEVEN_THREE_HAS_PACKED_RELOCATIONS)
if(SEVEN_THREE_HAS_PACKED_RELOCATIONS)
  list(APPEND PLATFORM_LINK_OPTIONS -Wl,-z,pack-relative-relocs)
endif()
set(PLATFORM_PROGRAM_LINK_OPTIONS -pie)
set(PLATFORM_STATIC_PROGRAM_LINK_OPTIONS -static-pie)
# The installed program, as Debian links its programs: against the shared
# C library, whose security updates then reach it.  The C++ runtime is
# linked in (as the GCC Runtime Library Exception allows): loading and
# relocating the shared libstdc++ would make a run that faults at once cost
# six to eight times as many instructions (doc/packages.md).
set(PLATFORM_INSTALLED_PROGRAM_LINK_OPTIONS -pie -static-libstdc++ -static-libgcc)
