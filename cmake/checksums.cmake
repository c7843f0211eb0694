# Writes SHA256SUMS beside the packages just made, one line "<sha256>
# <name>" each, as `sha256sum -c SHA256SUMS` reads it in their folder.  Run
# by cpack after it has made its packages (CPACK_POST_BUILD_SCRIPTS, which
# names them in CPACK_PACKAGE_FILES, still in its own working folder, before
# it copies them to CPACK_OUTPUT_FILE_PREFIX), and by the page's package
# target:
#
#   cmake -DFILES=<package>... -P checksums.cmake
if(DEFINED CPACK_PACKAGE_FILES)
  set(packages ${CPACK_PACKAGE_FILES})
  set(folder "${CPACK_OUTPUT_FILE_PREFIX}")
else()
  set(packages ${FILES})
  list(GET packages 0 first)
  get_filename_component(folder "${first}" DIRECTORY)
endif()
set(sums "")
foreach(package IN LISTS packages)
  get_filename_component(name "${package}" NAME)
  file(SHA256 "${package}" sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
if(sums STREQUAL "")
  message(FATAL_ERROR "No package to write the checksums of")
endif()
file(WRITE "${folder}/SHA256SUMS" "${sums}")
