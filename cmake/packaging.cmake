# What users install, from the project's own build: `cmake --install` and
# each platform's package, made by the build's `package` target (CPack).
#
#   linux    7-3_<version>_<arch>.deb: /usr/bin/7-3 (linked against the
#            shared C library), the manual page in English and in Russian
#            (share/man/ru) gzipped, the copyright and the changelog in
#            /usr/share/doc/7-3
#   windows  7-3-<version>-win64.zip: 7-3.exe stripped, README.txt and its
#            Russian twin README.ru.txt, the manual as text, 7-3.txt,
#            LICENSE.txt and NOTICES.txt, in a folder 7-3-<version>-win64
#   web      7-3-<version>.html, the page's one file under its versioned name
#
# Beside each package the target writes SHA256SUMS, as sha256sum -c reads
# it.  The packages' time stamps are SOURCE_DATE_EPOCH's where the user
# sets it, else the newest changelog entry's (cmake/source_date_epoch.cmake),
# and cpack runs under a fixed umask, time zone and locale (cmake/cpack.sh),
# so that two builds of one source give the same bytes.  The Debian
# package's copyright, changelog and fields are the source package's
# (debian/), which a distribution builds with dpkg-buildpackage.
#
# The version is the project's, PROJECT_VERSION, and nothing else's: the
# program's --version, the manual page's header (with the date of the
# version's changelog entry), the packages' names and metadata, the
# changelog's newest entry (checked), package.json (tested) and the page
# all take it from there.  Included by the top CMakeLists.txt after the
# programs and before the tests, which take SEVEN_THREE_MANUAL and
# SEVEN_THREE_INSTALLED_* from here; and by web/page.cmake for the page.

# The maintainer, the summary and the description, the section, priority
# and home page: the source package's debian/control says them once.
include(${CMAKE_SOURCE_DIR}/cmake/debian_control.cmake)
debian_control_field(${CMAKE_SOURCE_DIR} "Source: 7-3" Maintainer SEVEN_THREE_MAINTAINER)
debian_control_field(${CMAKE_SOURCE_DIR} "Source: 7-3" Section SEVEN_THREE_SECTION)
debian_control_field(${CMAKE_SOURCE_DIR} "Source: 7-3" Priority SEVEN_THREE_PRIORITY)
debian_control_field(${CMAKE_SOURCE_DIR} "Source: 7-3" Homepage SEVEN_THREE_HOMEPAGE)
debian_control_field(${CMAKE_SOURCE_DIR} "Package: 7-3" Description description)
string(FIND "${description}" "\n" end_of_summary)
string(SUBSTRING "${description}" 0 ${end_of_summary} SEVEN_THREE_SUMMARY)
math(EXPR start_of_body "${end_of_summary} + 1")
string(SUBSTRING "${description}" ${start_of_body} -1 SEVEN_THREE_DESCRIPTION)
set(package_files ${CMAKE_BINARY_DIR}/package)

# The page: its one file copied under the versioned name.  The page's build
# has no installer and no CPack; the copy is its `package` target.
if(SEVEN_THREE_PLATFORM STREQUAL "web")
  set(page_file ${CMAKE_BINARY_DIR}/7-3-${PROJECT_VERSION}.html)
  add_custom_command(OUTPUT ${page_file} ${CMAKE_BINARY_DIR}/SHA256SUMS
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/7-3.html ${page_file}
    COMMAND ${CMAKE_COMMAND} -DFILES=${page_file} -P ${CMAKE_SOURCE_DIR}/cmake/checksums.cmake
    DEPENDS ${CMAKE_BINARY_DIR}/7-3.html ${CMAKE_SOURCE_DIR}/cmake/checksums.cmake
    COMMENT "The page under its version's name: 7-3-${PROJECT_VERSION}.html, and its SHA256SUMS"
    VERBATIM)
  add_custom_target(package DEPENDS ${page_file})
  return()
endif()

# The manual page with the version in its header, for the installed page
# and the tests.
add_custom_command(OUTPUT ${package_files}/7-3.1
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/doc/7-3.1 -DVERSION=${PROJECT_VERSION}
          -DCHANGELOG=${CMAKE_SOURCE_DIR}/CHANGELOG.md -DOUTPUT=${package_files}/7-3.1
          -P ${CMAKE_SOURCE_DIR}/cmake/manual_version.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/doc/7-3.1 ${CMAKE_SOURCE_DIR}/CHANGELOG.md
          ${CMAKE_SOURCE_DIR}/cmake/manual_version.cmake ${CMAKE_SOURCE_DIR}/cmake/changelog.cmake
  COMMENT "The manual page of version ${PROJECT_VERSION}"
  VERBATIM)
set(SEVEN_THREE_MANUAL ${package_files}/7-3.1)
# The same for the page in Russian.
add_custom_command(OUTPUT ${package_files}/ru/7-3.1
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/doc/7-3.ru.1 -DVERSION=${PROJECT_VERSION}
          -DCHANGELOG=${CMAKE_SOURCE_DIR}/CHANGELOG.md -DOUTPUT=${package_files}/ru/7-3.1
          -P ${CMAKE_SOURCE_DIR}/cmake/manual_version.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/doc/7-3.ru.1 ${CMAKE_SOURCE_DIR}/CHANGELOG.md
          ${CMAKE_SOURCE_DIR}/cmake/manual_version.cmake ${CMAKE_SOURCE_DIR}/cmake/changelog.cmake
  COMMENT "The Russian manual page of version ${PROJECT_VERSION}"
  VERBATIM)
set(SEVEN_THREE_MANUAL_RU ${package_files}/ru/7-3.1)

set(CPACK_PACKAGE_NAME 7-3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${SEVEN_THREE_SUMMARY})
set(CPACK_PACKAGE_CONTACT ${SEVEN_THREE_MAINTAINER})
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Only the build's own packages: none of the source tree.
set(CPACK_SOURCE_GENERATOR "")
# cpack installs the build's one component by its name, so that the list
# it writes is install_manifest_Unspecified.txt: install_manifest.txt stays
# the list of what `cmake --install` put under its prefix, which the README
# removes by it.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
# The time stamps, set in cpack itself before each package is made; and the
# checksums of what it made, beside it.
configure_file(${CMAKE_SOURCE_DIR}/cmake/cpack_project.cmake.in ${CMAKE_BINARY_DIR}/CPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProject.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/checksums.cmake)

if(SEVEN_THREE_PLATFORM STREQUAL "windows")
  # A folder to unzip anywhere: the program, a README for Windows users
  # and its Russian twin, the manual as text, the licence and the notices of the libraries linked
  # into the program (winpthreads), all with CR LF line ends; no man page,
  # no bin/.
  configure_file(${CMAKE_SOURCE_DIR}/doc/README-windows.txt ${package_files}/README.txt
    @ONLY NEWLINE_STYLE CRLF)
  # The README in Russian, in UTF-8 with the byte order mark that the
  # source keeps, by which Notepad knows the encoding.
  configure_file(${CMAKE_SOURCE_DIR}/doc/README-windows.ru.txt ${package_files}/README.ru.txt
    @ONLY NEWLINE_STYLE CRLF)
  configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${package_files}/LICENSE.txt NEWLINE_STYLE CRLF)
  configure_file(${CMAKE_SOURCE_DIR}/doc/NOTICES-windows.txt ${package_files}/NOTICES.txt NEWLINE_STYLE CRLF)
  add_custom_command(OUTPUT ${package_files}/7-3.txt
    COMMAND ${CMAKE_COMMAND} -DINPUT=${package_files}/7-3.1 -DOUTPUT=${package_files}/7-3.txt
            -P ${CMAKE_SOURCE_DIR}/cmake/manual_text.cmake
    DEPENDS ${package_files}/7-3.1 ${CMAKE_SOURCE_DIR}/cmake/manual_text.cmake
    COMMENT "The manual as text"
    VERBATIM)
  add_custom_target(package_files ALL DEPENDS ${package_files}/7-3.1 ${package_files}/ru/7-3.1
    ${package_files}/7-3.txt)
  install(TARGETS ${SEVEN_THREE_INSTALLED_TARGET} RUNTIME DESTINATION .)
  install(FILES ${package_files}/README.txt ${package_files}/README.ru.txt ${package_files}/7-3.txt
                ${package_files}/LICENSE.txt ${package_files}/NOTICES.txt DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME 7-3-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(SEVEN_THREE_INSTALLED_PROGRAM 7-3.exe)
  set(SEVEN_THREE_INSTALLED_MANUAL 7-3.txt)
  set(SEVEN_THREE_INSTALLED_MANUAL_RU README.ru.txt)
elseif(SEVEN_THREE_PLATFORM STREQUAL "linux")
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
  install(TARGETS ${SEVEN_THREE_INSTALLED_TARGET} RUNTIME DESTINATION bin)
  # Without the compilers' names and versions that every object adds to
  # .comment, which a program does not need (Debian's own packages are
  # stripped of it too).
  install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/7-3\" COMMAND_ERROR_IS_FATAL ANY)")
  install(FILES ${package_files}/7-3.1.gz DESTINATION share/man/man1)
  install(FILES ${package_files}/ru/7-3.1.gz DESTINATION share/man/ru/man1)
  install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright ${package_files}/changelog.gz DESTINATION share/doc/7-3)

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
  set(CPACK_DEBIAN_PACKAGE_SECTION ${SEVEN_THREE_SECTION})
  set(CPACK_DEBIAN_PACKAGE_PRIORITY ${SEVEN_THREE_PRIORITY})
  # The libraries the installed program is linked against, found by
  # dpkg-shlibdeps (dpkg-dev), which asks file(1) which files are programs:
  # without them the package step fails with what cpack says, rather than
  # make a package that depends on nothing.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/debian_tools.cmake)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${SEVEN_THREE_DESCRIPTION}")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SEVEN_THREE_HOMEPAGE}")
  set(SEVEN_THREE_INSTALLED_PROGRAM bin/7-3)
  set(SEVEN_THREE_INSTALLED_MANUAL share/man/man1/7-3.1.gz)
  set(SEVEN_THREE_INSTALLED_MANUAL_RU share/man/ru/man1/7-3.1.gz)
endif()

# cpack's configuration under a name of the build's own, so that the
# package target is this one: cpack run under a fixed umask, time zone and
# locale (cmake/cpack.sh).
# (cpack's own name, CPackConfig.cmake, would make CMake keep the target
# name for cpack's target; one left by an older build goes.)
set(CPACK_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackPackages.cmake)
file(REMOVE ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
include(CPack)
add_custom_target(package
  COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/cpack.sh ${CMAKE_CPACK_COMMAND} --config ${CPACK_OUTPUT_CONFIG_FILE}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  USES_TERMINAL
  VERBATIM)
add_dependencies(package ${SEVEN_THREE_INSTALLED_TARGET} package_files)
