# Writes the manual page as plain text for Windows users: formatted by groff
# for an ASCII device (the dialogue transliterated, no overstrikes, no
# escape sequences), lines ending in CR LF, so that Notepad, `type` and
# `more` all show it.
#
#   cmake -DINPUT=7-3.1 -DOUTPUT=7-3.txt -P manual_text.cmake
find_program(GROFF groff REQUIRED)
find_program(PRECONV preconv REQUIRED)
execute_process(
  COMMAND ${PRECONV} -e utf-8 "${INPUT}"
  COMMAND ${GROFF} -man -Tascii -P-cbou -rLL=78n -ww
  OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0" OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff could not format ${INPUT} (${statuses}): ${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
