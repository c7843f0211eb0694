# Writes CHANGELOG.md in the Debian changelog's format, for the Debian
# package's /usr/share/doc/7-3/changelog.gz.  Each "## <version> (<date>)"
# heading becomes an entry, each "- " item a "  * " line, its continuation
# lines indented under it, without Markdown's backquotes.  The newest entry
# must be the build's version, so that the package never ships another's
# history.
#
#   cmake -DCHANGELOG=CHANGELOG.md -DPACKAGE=7-3 -DVERSION=1.1
#         -DMAINTAINER="Name <address>" -DOUTPUT=changelog -P debian_changelog.cmake
#
# Without arguments it writes the source package's debian/changelog from
# CHANGELOG.md, with the maintainer of debian/control: run
# `cmake -P cmake/debian_changelog.cmake` after a change to CHANGELOG.md
# (the package test fails until then).
set(source_dir ${CMAKE_CURRENT_LIST_DIR}/..)
if(NOT DEFINED CHANGELOG)
  set(CHANGELOG ${source_dir}/CHANGELOG.md)
endif()
if(NOT DEFINED OUTPUT)
  set(OUTPUT ${source_dir}/debian/changelog)
endif()
if(NOT DEFINED PACKAGE)
  set(PACKAGE 7-3)
endif()
if(NOT DEFINED MAINTAINER)
  include(${CMAKE_CURRENT_LIST_DIR}/debian_control.cmake)
  debian_control_field(${source_dir} "Source: ${PACKAGE}" Maintainer MAINTAINER)
endif()

# The day of the week of a date, as RFC 5322 names it (Sakamoto's method).
function(weekday year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR number "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${number} name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

# The trailer that closes the entry dated date (YYYY-MM-DD).
function(trailer date out)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "${CHANGELOG}: \"${date}\" is not a date as YYYY-MM-DD")
  endif()
  set(year ${CMAKE_MATCH_1})
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  weekday(${year} ${month} ${day} name)
  math(EXPR index "${month} - 1")
  list(GET month_names ${index} month_name)
  set(${out} "\n -- ${MAINTAINER}  ${name}, ${day} ${month_name} ${year} 00:00:00 +0000\n" PARENT_SCOPE)
endfunction()

file(STRINGS "${CHANGELOG}" lines ENCODING UTF-8)
set(text "")
set(pending "")
set(entries 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([^ ]+) \\((.*)\\)$")
    set(version ${CMAKE_MATCH_1})
    if(entries EQUAL 0 AND DEFINED VERSION AND NOT version STREQUAL VERSION)
      message(FATAL_ERROR "${CHANGELOG}: the newest entry is ${version}, the build's version is ${VERSION}")
    endif()
    string(APPEND text "${pending}")
    if(entries GREATER 0)
      string(APPEND text "\n")
    endif()
    string(APPEND text "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
    trailer("${CMAKE_MATCH_2}" pending)
    math(EXPR entries "${entries} + 1")
  elseif(entries GREATER 0 AND line MATCHES "^- (.*)$")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(entries GREATER 0 AND line MATCHES "^  +(.*)$")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(entries EQUAL 0)
  message(FATAL_ERROR "${CHANGELOG} has no entry \"## <version> (<date>)\"")
endif()
string(APPEND text "${pending}")
string(REPLACE "`" "" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
