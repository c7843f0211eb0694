# Cross build for 32-bit Arm Linux (hard float) with Debian's cross
# compiler; the software extended type does the arithmetic, its 128-bit
# working width in two 64-bit halves.  The programs and tests run under
# qemu-user with the target's libraries.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(SEVEN_THREE_TRIPLE arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabihf)
