# Cross build for 64-bit RISC-V Linux with Debian's cross compiler; the
# software extended type does the arithmetic.  The programs and tests run
# under qemu-user with the target's libraries.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(SEVEN_THREE_TRIPLE riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64 -L /usr/riscv64-linux-gnu)
