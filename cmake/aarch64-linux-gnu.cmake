# Cross build for 64-bit Arm Linux with Debian's cross compiler; the
# programs and tests run under qemu-user with the target's libraries.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SEVEN_THREE_TRIPLE aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
