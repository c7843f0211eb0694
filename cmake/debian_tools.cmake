# Run by cpack after the install step, before it makes the Debian package
# (CPACK_PRE_BUILD_SCRIPTS): the package's dependencies are what
# dpkg-shlibdeps finds the program linked against, and dpkg-shlibdeps and
# CPack ask file(1) which files are programs.  Without either, CPack would
# make a package that depends on nothing; this stops it, and says why.
find_program(SEVEN_THREE_SHLIBDEPS_TOOL dpkg-shlibdeps)
find_program(SEVEN_THREE_FILE_TOOL file)
if(NOT SEVEN_THREE_SHLIBDEPS_TOOL)
  message(FATAL_ERROR "The Debian package's dependencies need dpkg-shlibdeps: apt-get install dpkg-dev")
endif()
if(NOT SEVEN_THREE_FILE_TOOL)
  message(FATAL_ERROR "The Debian package's dependencies need file(1): apt-get install file")
endif()
