# The page: the console, the key wait and the descriptors reach the page's
# terminal through three JavaScript functions (page.cpp, web/library.js);
# WebAssembly has no signals and no traps, and the texts always go out in
# code page 866.
set(PLATFORM_SOURCES
  src/platform/web/console.cpp
  src/platform/web/fdio.cpp
  src/platform/web/fpenv.cpp
  src/platform/web/key_wait.cpp
  src/platform/web/page.cpp
  src/platform/web/signals.cpp
  src/platform/web/terminal.cpp
  src/text/charset_cp866.cpp
)
