# Writes the manual page with the version in its header: the fourth field
# of .TH, the source's "7-3", becomes "7-3 <version>", which man shows at
# the foot of every page.  A header of another form fails the build rather
# than ship a page without the version.
#
#   cmake -DINPUT=doc/7-3.1 -DVERSION=1.1 -DOUTPUT=7-3.1 -P manual_version.cmake
file(READ "${INPUT}" page)
string(REGEX MATCH "^\\.TH 7-3 1 [^ \n]+ \"7-3\" " header "${page}")
if(NOT header)
  message(FATAL_ERROR "${INPUT} does not begin with .TH 7-3 1 <date> \"7-3\" ...")
endif()
string(REPLACE "\"7-3\" " "\"7-3 ${VERSION}\" " versioned "${header}")
string(LENGTH "${header}" length)
string(SUBSTRING "${page}" ${length} -1 rest)
file(WRITE "${OUTPUT}" "${versioned}${rest}")
