/*
 * Reads a fixture file line by line and splits each kept line at its tabs, ending the process if
 * no row results.
 */
#include "fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

fixture_row fields_of(const std::string& line) {
    fixture_row fields;
    std::string::size_type start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        // At the last field tab is npos, and the huge count that results makes substr stop at the
        // line's end.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace

std::vector<fixture_row> read_fixture(const std::string& path) {
    std::ifstream file(path);
    std::vector<fixture_row> rows;
    std::string line;
    while (std::getline(file, line))
        if (!line.empty() && line[0] != '#') rows.push_back(fields_of(line));
    if (rows.empty()) {
        std::fprintf(stderr, "fixture %s is missing or empty\n", path.c_str());
        std::exit(1);
    }
    return rows;
}
