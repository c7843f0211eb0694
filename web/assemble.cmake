# Puts the page together: the template web/page.html with xterm.js and its
# style sheet, the program (emscripten's JavaScript, and its WebAssembly
# compressed by gzip and written in base64) and the page's own scripts, all
# inline, so that the one file opens from file:// with nothing else.
#
#   cmake -DTEMPLATE=... -DXTERM_CSS_FILE=... -DXTERM_JS_FILE=...
#         -DPROGRAM_JS_FILE=... -DPROGRAM_WASM_FILE=... -DPAGE_JS_FILE=...
#         -DPASSES_JS_FILE=... -DWORDS_JS_FILE=... -DLICENSE_FILE=...
#         -DNOTICES_FILE=... -DXTERM_LICENSE_FILE=... -DVERSION=... -DNODE=...
#         -DOUTPUT=...
#         -P assemble.cmake
foreach(part XTERM_CSS XTERM_JS PROGRAM_JS PAGE_JS PASSES_JS WORDS_JS LICENSE NOTICES XTERM_LICENSE)
  file(READ "${${part}_FILE}" ${part})
endforeach()
# The WebAssembly, gzip's at its best, in base64: about a third of its
# size as hex digits.  Node (which emscripten runs on) has both; gzip's
# header from node holds no time, so the page is the same at every build.
execute_process(COMMAND "${NODE}" -e
    "process.stdout.write(require('zlib').gzipSync(require('fs').readFileSync(process.argv[1]), { level: 9 }).toString('base64'))"
    "${PROGRAM_WASM_FILE}"
  OUTPUT_VARIABLE PROGRAM_WASM RESULT_VARIABLE packed)
if(NOT packed EQUAL 0 OR PROGRAM_WASM STREQUAL "")
  message(FATAL_ERROR "could not compress ${PROGRAM_WASM_FILE} with ${NODE}")
endif()

# The source map that xterm.js names is not part of the page.
string(REGEX REPLACE "//# sourceMappingURL=[^\n]*" "" XTERM_JS "${XTERM_JS}")

# Each licence goes with what it covers, as a comment that minifiers keep
# (/*! ... */): xterm.js's before xterm.js, the program's own before the
# program, with the notices of what emscripten built into it.
foreach(licence LICENSE NOTICES XTERM_LICENSE)
  string(FIND "${${licence}}" "*/" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${${licence}_FILE} has \"*/\", which would end its comment")
  endif()
endforeach()
string(PREPEND XTERM_JS "/*! xterm.js, the page's terminal\n\n${XTERM_LICENSE}*/\n")
string(PREPEND PROGRAM_JS "/*! 7-3 ${VERSION}\n\n${LICENSE}\n${NOTICES}*/\n")

# Inside a script element, "</script" would end it and "<!--" or
# "<script" change how the rest is read: a script that has one would not
# survive being inlined, so it fails the build instead.
foreach(script XTERM_JS PROGRAM_JS PAGE_JS PASSES_JS WORDS_JS)
  string(TOLOWER "${${script}}" lower)
  foreach(marker "</script" "<script" "<!--")
    string(FIND "${lower}" "${marker}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${${script}_FILE} has \"${marker}\", which cannot stand inside a script element")
    endif()
  endforeach()
endforeach()

configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
