/*
 * Lines are split at tabs and each is paired with the header's names by position.
 */
#include "tests/support/tsv.h"

#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> SplitCells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream s(line);
    while (std::getline(s, cell, '\t')) cells.push_back(cell);
    // getline yields no cell after a final tab: "a\tb\t" gives "a" and "b", and this adds the
    // empty third.
    if (!line.empty() && line.back() == '\t') cells.emplace_back();
    return cells;
}

}  // namespace

std::vector<TsvRow> ReadTsv(const std::string& path) {
    std::ifstream in(path);
    std::vector<TsvRow> rows;
    std::string line;
    if (!std::getline(in, line)) return rows;
    const std::vector<std::string> header = SplitCells(line);
    while (std::getline(in, line)) {
        const auto cells = SplitCells(line);
        TsvRow row;
        // The header sets the width: surplus cells are dropped, and a blank line becomes a row of
        // empty values.
        for (size_t i = 0; i < header.size(); ++i)
            row[header[i]] = i < cells.size() ? cells[i] : "";
        rows.push_back(std::move(row));
    }
    return rows;
}
