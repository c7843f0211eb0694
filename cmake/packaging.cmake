# What users install, from the project's own build: `cmake --install` and
# each platform's package, made by the build's `package` target (CPack).
#
#   Linux    7-3_<version>_<arch>.deb: /usr/bin/7-3, the manual page in
#            English and in Russian (share/man/ru) gzipped, the copyright and
#            the changelog in /usr/share/doc/7-3
#   Windows  7-3-<version>-win64.zip: 7-3.exe stripped, README.txt and its
#            Russian twin README.ru.txt, and the manual as text, 7-3.txt, in a
#            folder 7-3-<version>-win64
#   page     7-3-<version>.html, the page's one file under its versioned name
#
# The version is the project's, PROJECT_VERSION, and nothing else's: the
# program's --version, the manual page's header, the packages' names and
# metadata, the changelog's newest entry (checked) and the page all take it
# from there.  Included by the top CMakeLists.txt after the programs and
# before the tests, which take SEVEN_THREE_MANUAL and SEVEN_THREE_INSTALLED_*
# from here; and by web/page.cmake for the page.

set(SEVEN_THREE_MAINTAINER "Seed 77435ea5 maintainers <maintainers@users.noreply.c-seed-77435ea5.example>")
set(SEVEN_THREE_SUMMARY "integral of a fixed function by the right-rectangle rule")
set(package_files ${CMAKE_BINARY_DIR}/package)

# The page: its one file copied under the versioned name.  The page's build
# has no installer and no CPack; the copy is its `package` target.
if(EMSCRIPTEN)
  set(page_file ${CMAKE_BINARY_DIR}/7-3-${PROJECT_VERSION}.html)
  add_custom_command(OUTPUT ${page_file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/7-3.html ${page_file}
    DEPENDS ${CMAKE_BINARY_DIR}/7-3.html
    COMMENT "The page under its version's name: 7-3-${PROJECT_VERSION}.html"
    VERBATIM)
  add_custom_target(package DEPENDS ${page_file})
  return()
endif()

# The manual page with the version in its header, for the installed page
# and the tests.
add_custom_command(OUTPUT ${package_files}/7-3.1
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/doc/7-3.1 -DVERSION=${PROJECT_VERSION}
          -DOUTPUT=${package_files}/7-3.1 -P ${CMAKE_SOURCE_DIR}/cmake/manual_version.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/doc/7-3.1 ${CMAKE_SOURCE_DIR}/cmake/manual_version.cmake
  COMMENT "The manual page of version ${PROJECT_VERSION}"
  VERBATIM)
set(SEVEN_THREE_MANUAL ${package_files}/7-3.1)
# The same for the page in Russian.
add_custom_command(OUTPUT ${package_files}/ru/7-3.1
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/doc/7-3.ru.1 -DVERSION=${PROJECT_VERSION}
          -DCHANGELOG=${CMAKE_SOURCE_DIR}/CHANGELOG.md -DOUTPUT=${package_files}/ru/7-3.1
          -P ${CMAKE_SOURCE_DIR}/cmake/manual_version.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/doc/7-3.ru.1 ${CMAKE_SOURCE_DIR}/CHANGELOG.md
          ${CMAKE_SOURCE_DIR}/cmake/manual_version.cmake
  COMMENT "The Russian manual page of version ${PROJECT_VERSION}"
  VERBATIM)
set(SEVEN_THREE_MANUAL_RU ${package_files}/ru/7-3.1)

set(CPACK_PACKAGE_NAME 7-3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${SEVEN_THREE_SUMMARY})
set(CPACK_PACKAGE_CONTACT ${SEVEN_THREE_MAINTAINER})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Only the build's own packages: none of the source tree.
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
  # A folder to unzip anywhere: the program, a README for Windows users and
  # the manual as text, both with CR LF line ends; no man page, no bin/.
  configure_file(${CMAKE_SOURCE_DIR}/doc/README-windows.txt ${package_files}/README.txt
    @ONLY NEWLINE_STYLE CRLF)
  # The README in Russian, in UTF-8 with the byte order mark that the
  # source keeps, by which Notepad knows the encoding.
  configure_file(${CMAKE_SOURCE_DIR}/doc/README-windows.ru.txt ${package_files}/README.ru.txt
    @ONLY NEWLINE_STYLE CRLF)
  add_custom_command(OUTPUT ${package_files}/7-3.txt
    COMMAND ${CMAKE_COMMAND} -DINPUT=${package_files}/7-3.1 -DOUTPUT=${package_files}/7-3.txt
            -P ${CMAKE_SOURCE_DIR}/cmake/manual_text.cmake
    DEPENDS ${package_files}/7-3.1 ${CMAKE_SOURCE_DIR}/cmake/manual_text.cmake
    COMMENT "The manual as text"
    VERBATIM)
  add_custom_target(package_files ALL DEPENDS ${package_files}/7-3.1 ${package_files}/ru/7-3.1
    ${package_files}/7-3.txt)
  install(TARGETS 7-3 RUNTIME DESTINATION .)
  install(FILES ${package_files}/README.txt ${package_files}/README.ru.txt ${package_files}/7-3.txt
    DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME 7-3-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(SEVEN_THREE_INSTALLED_PROGRAM 7-3.exe)
  set(SEVEN_THREE_INSTALLED_MANUAL 7-3.txt)
  set(SEVEN_THREE_INSTALLED_MANUAL_RU README.ru.txt)
else()
  # The Debian layout, which `cmake --install` follows under any prefix: the
  # manual page and the changelog compressed as Debian's policy asks (gzip
  # -9, no name or time stamp inside, so that two builds give the same
  # bytes).
  find_program(GZIP gzip REQUIRED)
  add_custom_command(OUTPUT ${package_files}/7-3.1.gz
    COMMAND ${GZIP} -9nkf ${package_files}/7-3.1
    DEPENDS ${package_files}/7-3.1
    VERBATIM)
  add_custom_command(OUTPUT ${package_files}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${CMAKE_SOURCE_DIR}/CHANGELOG.md -DPACKAGE=7-3
            -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${SEVEN_THREE_MAINTAINER}
            -DOUTPUT=${package_files}/changelog -P ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake
    COMMAND ${GZIP} -9nf ${package_files}/changelog
    DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake
    COMMENT "The changelog in Debian's format"
    VERBATIM)
  add_custom_command(OUTPUT ${package_files}/ru/7-3.1.gz
    COMMAND ${GZIP} -9nkf ${package_files}/ru/7-3.1
    DEPENDS ${package_files}/ru/7-3.1
    VERBATIM)
  add_custom_target(package_files ALL DEPENDS ${package_files}/7-3.1.gz ${package_files}/ru/7-3.1.gz
    ${package_files}/changelog.gz)
  install(TARGETS 7-3 RUNTIME DESTINATION bin)
  install(FILES ${package_files}/7-3.1.gz DESTINATION share/man/man1)
  install(FILES ${package_files}/ru/7-3.1.gz DESTINATION share/man/ru/man1)
  install(FILES ${CMAKE_SOURCE_DIR}/doc/copyright ${package_files}/changelog.gz DESTINATION share/doc/7-3)
  # lintian takes the static position-independent program for a shared
  # object without its libraries: the override says why it is not.
  if(SEVEN_THREE_STATIC)
    install(FILES ${CMAKE_SOURCE_DIR}/doc/lintian-overrides DESTINATION share/lintian/overrides RENAME 7-3)
  endif()

  # Debian's architecture for the target: dpkg's own for a native build,
  # the cross target's name in Debian's terms for a cross build.
  set(debian_architectures x86_64=amd64 i686=i386 aarch64=arm64 arm=armhf riscv64=riscv64
      s390x=s390x ppc64le=ppc64el)
  foreach(pair IN LISTS debian_architectures)
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 processor)
    list(GET pair 1 architecture)
    if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL processor)
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${architecture})
    endif()
  endforeach()

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The libraries of a program linked against them, found by
  # dpkg-shlibdeps; the default static program needs none.  Without
  # dpkg-shlibdeps CPack would write no dependencies at all.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  find_program(SEVEN_THREE_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT SEVEN_THREE_STATIC AND NOT SEVEN_THREE_DPKG_SHLIBDEPS)
    message(WARNING "The Debian package of a program linked against the shared libraries "
                    "needs dpkg-shlibdeps (apt-get install dpkg-dev) to name them as its dependencies.")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A faithful port of a small MS-DOS console program: it asks, in Russian, for
a starting number of subintervals and a precision, and computes the integral
from 0 to 1.346 of a fixed function by the right-rectangle rule, doubling the
subintervals until two passes agree.  Its answers, its fault reports and its
exit statuses are the DOS program's to the last digit: x87 extended-precision
arithmetic with single-precision variables, rounded at the same places.")
  set(SEVEN_THREE_INSTALLED_PROGRAM bin/7-3)
  set(SEVEN_THREE_INSTALLED_MANUAL share/man/man1/7-3.1.gz)
  set(SEVEN_THREE_INSTALLED_MANUAL_RU share/man/ru/man1/7-3.1.gz)
endif()

include(CPack)

