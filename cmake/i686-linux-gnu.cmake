# Cross build for 32-bit x86 Linux with Debian's cross compiler.  The x87
# unit does the arithmetic as on x86-64.  The programs and tests run on
# this machine itself, an x86-64 kernel running 32-bit programs, through
# the target's dynamic loader with the target's libraries: qemu-i386 does
# not raise the x87 unit's exceptions, which are the fault reports.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SEVEN_THREE_TRIPLE i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/i686-linux-gnu/lib/ld-linux.so.2 --library-path /usr/i686-linux-gnu/lib)
