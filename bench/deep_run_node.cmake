# The deep run of bench/deep_run.cpp as WebAssembly for node, with the
# software type, built with the options of the page's build: what
# bench/figures.py times against the native software type.  Included by the
# top CMakeLists.txt under emscripten with SEVEN_THREE_DEEP_RUN_ONLY, which
# the native build's target deep_run_web configures (see the top
# CMakeLists.txt).
include(web/options.cmake)
add_executable(deep_run_node bench/deep_run.cpp src/extended/softext.cpp bench/deep_run_fault_web.cpp)
target_include_directories(deep_run_node PRIVATE src)
target_compile_definitions(deep_run_node PRIVATE SEVEN_THREE_SOFT_EXT)
target_link_options(deep_run_node PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1)
# Emscripten's JavaScript optimiser needs the acorn parser, which Debian's
# package keeps in /usr/share/nodejs (as web/page.cmake says).
if(EXISTS /usr/share/nodejs/acorn)
  set_property(TARGET deep_run_node PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()
