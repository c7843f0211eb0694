# The fields of the source package's debian/control that the build's own
# Debian package takes too, so that the two say the same: read from the
# file's paragraphs, a field's continuation lines joined by newlines with
# their leading space dropped ("." standing for an empty line).

# The value of field in the paragraph of debian/control under source_dir
# whose first field is "<first>: <value>" (Source: 7-3, Package: 7-3), into
# out; a field that is not there fails.
function(debian_control_field source_dir first field out)
  file(STRINGS "${source_dir}/debian/control" lines ENCODING UTF-8)
  set(paragraph "")
  set(value "")
  set(reading OFF)
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      set(paragraph "")
      set(reading OFF)
    elseif(paragraph STREQUAL "")
      set(paragraph "${line}")
    endif()
    if(reading AND line MATCHES "^ (.*)$")
      set(continued "${CMAKE_MATCH_1}")
      if(continued STREQUAL ".")
        set(continued "")
      endif()
      string(APPEND value "\n${continued}")
    elseif(reading)
      break()
    elseif(paragraph STREQUAL first AND line MATCHES "^${field}: (.*)$")
      set(value "${CMAKE_MATCH_1}")
      set(reading ON)
    endif()
  endforeach()
  if(NOT reading AND value STREQUAL "")
    message(FATAL_ERROR "debian/control has no field ${field} in its paragraph \"${first}\"")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
