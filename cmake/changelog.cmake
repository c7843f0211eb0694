# What the build reads from CHANGELOG.md's headings, "## <version>
# (<YYYY-MM-DD>)", newest first: the date of a version's entry (the manual
# page's header date) and the newest entry's date as seconds since the
# epoch (the packages' time stamps when there is no commit to take them
# from).  Included by the scripts that need them.

# The date of version's entry in changelog, into out; a changelog without
# that entry fails, so that nothing ships with another version's date.
function(changelog_date changelog version out)
  file(STRINGS "${changelog}" headings REGEX "^## [^ ]+ \\([0-9-]+\\)$" ENCODING UTF-8)
  foreach(heading IN LISTS headings)
    if(heading MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$"
       AND CMAKE_MATCH_1 STREQUAL version)
      set(${out} ${CMAKE_MATCH_2} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${changelog} has no entry \"## ${version} (<YYYY-MM-DD>)\"")
endfunction()

# The newest entry's date, midnight UTC, as seconds since 1970-01-01, into
# out (the days from the civil date by Howard Hinnant's algorithm).
function(changelog_newest_epoch changelog out)
  file(STRINGS "${changelog}" headings REGEX "^## [^ ]+ \\([0-9-]+\\)$" ENCODING UTF-8)
  list(GET headings 0 newest)
  if(NOT newest MATCHES "\\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
    message(FATAL_ERROR "${changelog} has no entry \"## <version> (<YYYY-MM-DD>)\"")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR shifted_month "(${month} + 9) % 12")
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR seconds "${days} * 86400")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()
