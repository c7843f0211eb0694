# What every cross build for Linux shares: Debian's cross compiler for
# SEVEN_THREE_TRIPLE, and the target's own libraries and headers under
# /usr/<triple> as the only place where they are found.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${SEVEN_THREE_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${SEVEN_THREE_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${SEVEN_THREE_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
