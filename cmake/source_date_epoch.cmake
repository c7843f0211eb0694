# SOURCE_DATE_EPOCH, the time that the tools making the packages write
# for every time stamp (https://reproducible-builds.org/specs/source-date-epoch/):
# the user's where it is set; else midnight (UTC) of the newest changelog
# entry's date, the time that dpkg-buildpackage takes from debian/changelog,
# which is made from the same entry.  The time comes from the source alone,
# not from the tools at hand (a checkout's git, a tarball's file times), so
# that every build of one source gives the same packages, wherever, whenever
# and by whomever they are made.

include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)

# Sets the environment's SOURCE_DATE_EPOCH for the source in source_dir,
# unless it is set already.
function(set_source_date_epoch source_dir)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    return()
  endif()
  changelog_newest_epoch("${source_dir}/CHANGELOG.md" epoch)
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endfunction()
