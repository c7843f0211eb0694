# Cross build for 64-bit IBM Z Linux, big-endian, with Debian's cross
# compiler; the software extended type does the arithmetic.  The programs
# and tests run under qemu-user with the target's libraries and with
# locales compiled in its byte order.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(SEVEN_THREE_TRIPLE s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L /usr/s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/big-endian-locales.cmake)
