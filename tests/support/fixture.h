// The fixtures of the tests: tables of tab-separated fields, one row a
// line, with lines that begin with '#' (or are empty) left out.
#pragma once

#include <string>
#include <vector>

using fixture_row = std::vector<std::string>;

// The rows of the fixture file at path.  A fixture that is missing or holds
// no row ends the process with a message: a test must never pass for want
// of the cases it was to check.
std::vector<fixture_row> read_fixture(const std::string& path);
