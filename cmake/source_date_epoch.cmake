# SOURCE_DATE_EPOCH, the time that the tools making the packages write
# for every time stamp (https://reproducible-builds.org/specs/source-date-epoch/):
# the user's where it is set; else the time of the source's last commit;
# else, in a source without .git (such as a `git archive` tarball), the
# newest changelog entry's date.  Two builds of one source then give the
# same packages, wherever and whenever they are made.

include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)

# Sets the environment's SOURCE_DATE_EPOCH for the source in source_dir,
# unless it is set already.
function(set_source_date_epoch source_dir)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    return()
  endif()
  set(epoch "")
  find_program(SEVEN_THREE_GIT git)
  if(SEVEN_THREE_GIT AND EXISTS "${source_dir}/.git")
    execute_process(COMMAND "${SEVEN_THREE_GIT}" -C "${source_dir}" log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
      set(epoch "")
    endif()
  endif()
  if(epoch STREQUAL "")
    changelog_newest_epoch("${source_dir}/CHANGELOG.md" epoch)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endfunction()
