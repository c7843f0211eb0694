# Cross build for 64-bit little-endian POWER Linux with Debian's cross
# compiler.  Its long double is a pair of doubles, so the software
# extended type does the arithmetic.  The programs and tests run under
# qemu-user with the target's libraries.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(SEVEN_THREE_TRIPLE powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-ppc64le -L /usr/powerpc64le-linux-gnu)
