# Windows: the console and its key events, the console's modes and control
# events, the descriptors' handles and the vectored exception handler; the
# texts always go out in code page 866 there, and terminfo has no part.
set(PLATFORM_SOURCES
  src/platform/windows/console.cpp
  src/platform/windows/console_line.cpp
  src/platform/windows/fdio.cpp
  src/platform/windows/fpenv.cpp
  src/platform/windows/key.cpp
  src/platform/windows/language.cpp
  src/platform/windows/shell.cpp
  src/platform/windows/signals.cpp
  src/platform/windows/terminal.cpp
  src/platform/key_wait.cpp
  src/text/charset_cp866.cpp
)
# Every program is linked statically, one file to copy; the stack
# protector's and the checked functions' library, libssp, comes in with the
# flag at link time.  No link time in the program's header, so that two
# builds of one source give the same bytes.
set(PLATFORM_LINK_OPTIONS -static -fstack-protector-strong -Wl,--no-insert-timestamp)
set(PLATFORM_PROGRAM_LINK_OPTIONS "")
set(PLATFORM_STATIC_PROGRAM_LINK_OPTIONS "")
# The program's papers (its version information and its manifest), which
# windres compiles into the program alone: the version from the project's
# one version, the copyright line from the licence.
enable_language(RC)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE SEVEN_THREE_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(PROJECT_VERSION_PATCH STREQUAL "")
  set(SEVEN_THREE_VERSION_PATCH 0)
else()
  set(SEVEN_THREE_VERSION_PATCH ${PROJECT_VERSION_PATCH})
endif()
set(SEVEN_THREE_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/7-3.exe.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/7-3.rc.in ${CMAKE_BINARY_DIR}/7-3.rc @ONLY)
set_property(SOURCE ${CMAKE_BINARY_DIR}/7-3.rc APPEND PROPERTY OBJECT_DEPENDS ${SEVEN_THREE_MANIFEST})
set(PLATFORM_PROGRAM_SOURCES ${CMAKE_BINARY_DIR}/7-3.rc)
