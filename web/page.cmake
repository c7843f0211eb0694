# The page for the browser: the program built by emscripten into
# WebAssembly with the page's twins of the platform units, and put together
# with xterm.js into one file, 7-3.html in the build directory, that opens
# from file:// with nothing else.  Included by the top CMakeLists.txt in
# place of the native build.

set(XTERM_DIR ${CMAKE_SOURCE_DIR}/node_modules/@xterm/xterm)
if(NOT EXISTS ${XTERM_DIR}/lib/xterm.js OR NOT EXISTS ${XTERM_DIR}/css/xterm.css)
  message(FATAL_ERROR
    "The page needs xterm.js from the npm package @xterm/xterm, which is not in "
    "${CMAKE_SOURCE_DIR}/node_modules: run `npm ci` in ${CMAKE_SOURCE_DIR} first.")
endif()

# The page's options, in place of the native build's: the same warnings and
# exact arithmetic; none of the native hardening, which WebAssembly has no
# use for; -ftrapping-math left out, which emscripten 3.1.6 warns on (the
# software type's faults are calls, which no optimiser drops).  The build
# includes the std::bit_cast that emscripten's library lacks.
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
set(page_options -Wall -Wextra -Wpedantic -Wconversion -ffp-contract=off -fno-fast-math
    "SHELL:-include ${CMAKE_SOURCE_DIR}/web/bit_cast.h")
if(SEVEN_THREE_WERROR)
  list(APPEND page_options -Werror)
endif()
set_property(DIRECTORY PROPERTY COMPILE_OPTIONS ${page_options})
set_property(DIRECTORY PROPERTY LINK_OPTIONS "")

# The core library with the page's twins: the console, the descriptors,
# the terminal and signals, the floating-point environment and the
# character set.  The key decoder and the terminfo reader serve only the
# Linux console.  The extended type is the software one: WebAssembly's long
# double is binary128.
set(PAGE_SOURCES ${CORE_SOURCES})
list(REMOVE_ITEM PAGE_SOURCES
  src/console.cpp src/key_wait.cpp src/fdio.cpp src/terminal.cpp src/signals.cpp src/fpenv.cpp src/charset.cpp
  src/key.cpp src/terminfo.cpp src/pass_table.cpp)
list(APPEND PAGE_SOURCES
  src/console_web.cpp src/fdio_web.cpp src/terminal_web.cpp src/signals_web.cpp src/fpenv_web.cpp
  src/charset_cp866.cpp src/page.cpp src/pass_table_web.cpp)
add_library(core STATIC ${PAGE_SOURCES})
target_include_directories(core PUBLIC src)
target_compile_definitions(core PUBLIC SEVEN_THREE_SOFT_EXT)

# The program: the page's main, which runs the dialogue.
add_executable(7-3 src/startup.cpp src/main_web.cpp)
target_link_libraries(7-3 PRIVATE core)
# ASYNCIFY lets the key wait await the page; the runtime ends with the
# program so that the page hears its status; the WebAssembly is inside the
# JavaScript, which the page makes an instance of for every run.
target_link_options(7-3 PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_IMPORTS=seven_three_key -sEXIT_RUNTIME=1
  -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=createSevenThree -sENVIRONMENT=web
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js" -g0)
set_property(TARGET 7-3 APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/library.js)
# Emscripten's JavaScript optimiser needs the acorn parser, which Debian's
# package brings in /usr/share/nodejs; a node that is not Debian's own (such
# as NodeSource's) does not look there, so the link is told to.
if(EXISTS /usr/share/nodejs/acorn)
  set_property(TARGET 7-3 PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()

# The page: everything inline.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/7-3.html
  COMMAND ${CMAKE_COMMAND}
    -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/page.html
    -DXTERM_CSS_FILE=${XTERM_DIR}/css/xterm.css
    -DXTERM_JS_FILE=${XTERM_DIR}/lib/xterm.js
    -DPROGRAM_JS_FILE=$<TARGET_FILE:7-3>
    -DPAGE_JS_FILE=${CMAKE_SOURCE_DIR}/web/page.js
    -DPASSES_JS_FILE=${CMAKE_SOURCE_DIR}/web/passes.js
    -DOUTPUT=${CMAKE_BINARY_DIR}/7-3.html
    -P ${CMAKE_SOURCE_DIR}/web/assemble.cmake
  DEPENDS 7-3 ${CMAKE_SOURCE_DIR}/web/page.html ${CMAKE_SOURCE_DIR}/web/page.js ${CMAKE_SOURCE_DIR}/web/passes.js
    ${CMAKE_SOURCE_DIR}/web/assemble.cmake ${XTERM_DIR}/css/xterm.css ${XTERM_DIR}/lib/xterm.js
  COMMENT "Putting the page together: 7-3.html"
  VERBATIM)
add_custom_target(page ALL DEPENDS ${CMAKE_BINARY_DIR}/7-3.html)

# The page's test: whole dialogues typed into it in headless Chromium.
include(CTest)
if(BUILD_TESTING)
  find_program(NODE node REQUIRED)
  add_test(NAME page COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tests/web/page_test.mjs ${CMAKE_BINARY_DIR}/7-3.html)
  set_tests_properties(page PROPERTIES TIMEOUT 600)
  # The passes beside the terminal, the table and the two pictures, in
  # Chromium and, where it is installed, in Firefox.
  add_test(NAME passes COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tests/web/passes_test.mjs ${CMAKE_BINARY_DIR}/7-3.html)
  set_tests_properties(passes PROPERTIES TIMEOUT 600)
  find_program(FIREFOX NAMES firefox-esr firefox)
  if(FIREFOX)
    add_test(NAME passes_firefox
      COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tests/web/passes_test.mjs ${CMAKE_BINARY_DIR}/7-3.html --firefox)
    set_tests_properties(passes_firefox PROPERTIES TIMEOUT 600 ENVIRONMENT "FIREFOX=${FIREFOX}")
  endif()
endif()
