# The options of every build by emscripten (the page, and the deep run for
# node), beside the warnings and the exact arithmetic that every build has:
# none of the native hardening, which WebAssembly has no use for;
# -ftrapping-math left out, which emscripten 3.1.6 warns on (the software
# type's faults are calls, which no optimiser drops).  The build includes
# the std::bit_cast that emscripten's library lacks.
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/web/bit_cast.h")
