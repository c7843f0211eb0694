#!/bin/sh
# cpack as the package targets run it: the archives it writes take the
# modes of the files it makes (the .deb's ar members) from the umask, and
# the zip's times are local time; under a fixed umask, time zone and
# locale every builder's packages are the same bytes.
#
#   sh cpack.sh <cpack> <cpack's arguments>...
umask 022
TZ=UTC0
LC_ALL=C
export TZ LC_ALL
exec "$@"
