# The locale the tests use, compiled for a big-endian guest.  glibc's
# compiled locales are in the byte order of the machine that reads them,
# and the build machine's own are little-endian, so a big-endian program
# under qemu-user cannot load them.  C is built into the C library;
# C.UTF-8, which the tests also run in, is made once for each build
# directory, and the emulator hands its directory to the guest as LOCPATH.
# Included by a big-endian target's toolchain file after it names the
# emulator.
set(SEVEN_THREE_GUEST_LOCALES ${CMAKE_BINARY_DIR}/locale)
get_property(seven_three_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT seven_three_in_try_compile AND NOT EXISTS ${SEVEN_THREE_GUEST_LOCALES}/C.UTF-8/LC_CTYPE)
  file(MAKE_DIRECTORY ${SEVEN_THREE_GUEST_LOCALES})
  execute_process(
    COMMAND localedef --big-endian -i C -f UTF-8 ${SEVEN_THREE_GUEST_LOCALES}/C.UTF-8
    RESULT_VARIABLE seven_three_status ERROR_VARIABLE seven_three_error)
  if(NOT seven_three_status EQUAL 0)
    message(FATAL_ERROR "localedef of C.UTF-8 for the big-endian guest failed: ${seven_three_error}")
  endif()
endif()
list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E LOCPATH=${SEVEN_THREE_GUEST_LOCALES})
