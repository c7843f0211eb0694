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

include(web/options.cmake)

# The core library with the page's twins (src/platform/web).  The extended
# type is the software one: WebAssembly's long double is binary128.
add_library(core STATIC ${CORE_SOURCES})
target_include_directories(core PUBLIC src)
target_compile_definitions(core PUBLIC SEVEN_THREE_SOFT_EXT)

# The program: the page's main, which runs the dialogue with the page's
# view of the passes.
add_executable(7-3 src/program/startup.cpp src/program/web/main.cpp src/program/web/pass_view.cpp)
target_link_libraries(7-3 PRIVATE core)
# ASYNCIFY lets the key wait await the page; the runtime ends with the
# program so that the page hears its status; the page compiles the
# WebAssembly (7-3.wasm, put into the page compressed, in base64) once and makes an
# instance of it for every run, which fetches and compiles nothing.
target_link_options(7-3 PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_IMPORTS=seven_three_key -sEXIT_RUNTIME=1
  -sMODULARIZE=1 -sEXPORT_NAME=createSevenThree -sENVIRONMENT=web
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js" -g0)
set_property(TARGET 7-3 APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/library.js)
# Emscripten's JavaScript optimiser needs the acorn parser, which Debian's
# package brings in /usr/share/nodejs; a node that is not Debian's own (such
# as NodeSource's) does not look there, so the link is told to.
if(EXISTS /usr/share/nodejs/acorn)
  set_property(TARGET 7-3 PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()

# The page: everything inline.  Node compresses the WebAssembly for it.
find_program(NODE node REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/7-3.html
  COMMAND ${CMAKE_COMMAND}
    -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/page.html
    -DXTERM_CSS_FILE=${XTERM_DIR}/css/xterm.css
    -DXTERM_JS_FILE=${XTERM_DIR}/lib/xterm.js
    -DPROGRAM_JS_FILE=$<TARGET_FILE:7-3>
    -DPROGRAM_WASM_FILE=${CMAKE_BINARY_DIR}/7-3.wasm
    -DPAGE_JS_FILE=${CMAKE_SOURCE_DIR}/web/page.js
    -DVERSION=${PROJECT_VERSION}
    -DNODE=${NODE}
    -DPASSES_JS_FILE=${CMAKE_SOURCE_DIR}/web/passes.js
    -DWORDS_JS_FILE=${CMAKE_SOURCE_DIR}/web/words.js
    -DLICENSE_FILE=${CMAKE_SOURCE_DIR}/LICENSE
    -DNOTICES_FILE=${CMAKE_SOURCE_DIR}/doc/NOTICES-page.txt
    -DXTERM_LICENSE_FILE=${XTERM_DIR}/LICENSE
    -DOUTPUT=${CMAKE_BINARY_DIR}/7-3.html
    -P ${CMAKE_SOURCE_DIR}/web/assemble.cmake
  DEPENDS 7-3 ${CMAKE_SOURCE_DIR}/web/page.html ${CMAKE_SOURCE_DIR}/web/page.js ${CMAKE_SOURCE_DIR}/web/passes.js ${CMAKE_SOURCE_DIR}/web/words.js
    ${CMAKE_SOURCE_DIR}/web/assemble.cmake ${XTERM_DIR}/css/xterm.css ${XTERM_DIR}/lib/xterm.js
    ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/doc/NOTICES-page.txt ${XTERM_DIR}/LICENSE
  COMMENT "Putting the page together: 7-3.html"
  VERBATIM)
add_custom_target(page ALL DEPENDS ${CMAKE_BINARY_DIR}/7-3.html)

# The page under its version's name, 7-3-<version>.html: the package target.
include(cmake/packaging.cmake)

# The page's tests, each run in headless Chromium and, where configuring
# found Debian's firefox-esr, in headless Firefox: NAME and NAME_firefox,
# each `node SCRIPT 7-3.html --browser chromium|firefox`.
include(CTest)
if(BUILD_TESTING)
  find_program(NODE node REQUIRED)
  # The page carries the program's licence, the notices of what emscripten
  # built into it, and xterm.js's licence.
  add_test(NAME page_licences COMMAND sh -c
    "grep -qx 'Copyright (c) 2026 the 7-3 authors' \"$1\" && grep -q 'The Emscripten$' \"$1\" && grep -q '^Copyright (c) 2017-2019, The xterm.js authors' \"$1\""
    sh ${CMAKE_BINARY_DIR}/7-3.html)
  find_program(FIREFOX NAMES firefox-esr firefox)
  if(NOT FIREFOX)
    message(STATUS "No firefox-esr: the page's tests run in Chromium only")
  endif()
  function(add_page_test name script)
    add_test(NAME ${name} COMMAND ${NODE} ${script} ${CMAKE_BINARY_DIR}/7-3.html --browser chromium)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    if(FIREFOX)
      add_test(NAME ${name}_firefox COMMAND ${NODE} ${script} ${CMAKE_BINARY_DIR}/7-3.html --browser firefox)
      set_tests_properties(${name}_firefox PROPERTIES TIMEOUT 600 ENVIRONMENT "FIREFOX=${FIREFOX}")
    endif()
  endfunction()
  # Whole dialogues typed into the page.
  add_page_test(page ${CMAKE_SOURCE_DIR}/tests/web/page_test.mjs)
  # The passes beside the terminal, the table and the two pictures.
  add_page_test(passes ${CMAKE_SOURCE_DIR}/tests/web/passes_test.mjs)
  # How a run ends with no key held: the focus, and a paste of a key press's size.
  add_page_test(ending ${CMAKE_SOURCE_DIR}/tests/web/ending_test.mjs)
  # The passes' panel as a person uses it: the arrow keys, the pass of 64,
  # the CSV read back, the Russian counts.
  add_page_test(panel ${CMAKE_SOURCE_DIR}/tests/web/panel_test.mjs)
  # The page printed, on a small phone, heard, saved as CSV.
  add_page_test(sheet ${CMAKE_SOURCE_DIR}/tests/web/sheet_test.mjs)
endif()
