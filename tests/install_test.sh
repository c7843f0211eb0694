#!/bin/sh
# `cmake --install` as the README tells it: the program and its manual
# page under a prefix, where the platform's layout puts them, and nothing
# that only a package has (such as lintian's files); then the files that
# build/install_manifest.txt lists removed as the README says, which leaves
# no file behind.
#
#   CMAKE=cmake install_test.sh PREFIX BUILD_DIR PROGRAM MANUAL
set -eu
prefix=$1 build=$2 program=$3 manual=$4
rm -rf "$prefix"
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/$program" || { echo "no program $prefix/$program"; exit 1; }
test -s "$prefix/$manual" || { echo "no manual $prefix/$manual"; exit 1; }
test ! -e "$prefix/share/lintian" || { echo "lintian's files installed under $prefix"; exit 1; }
xargs -d '\n' rm -f <"$build/install_manifest.txt"
left=$(find "$prefix" -type f)
test -z "$left" || { echo "left after removing what install_manifest.txt lists: $left"; exit 1; }
