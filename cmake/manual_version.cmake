# Writes the manual page with its version's header: the date, the third
# field of .TH, becomes the date of the version's entry in the changelog,
# and the fourth field, the source's "7-3", becomes "7-3 <version>", which
# man shows at the foot of every page.  A header of another form, or a
# changelog without the version's entry, fails the build rather than ship a
# page with another version's date or none.
#
#   cmake -DINPUT=doc/7-3.1 -DVERSION=1.2 -DCHANGELOG=CHANGELOG.md
#         -DOUTPUT=7-3.1 -P manual_version.cmake
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)
file(READ "${INPUT}" page)
string(REGEX MATCH "^\\.TH 7-3 1 [^ \n]+ \"7-3\" " header "${page}")
if(NOT header)
  message(FATAL_ERROR "${INPUT} does not begin with .TH 7-3 1 <date> \"7-3\" ...")
endif()
changelog_date("${CHANGELOG}" "${VERSION}" date)
string(LENGTH "${header}" length)
string(SUBSTRING "${page}" ${length} -1 rest)
file(WRITE "${OUTPUT}" ".TH 7-3 1 ${date} \"7-3 ${VERSION}\" ${rest}")
