/*
 * Reads a tab-separated table into one map per data line, keyed by the names in its first line; a
 * file that can't be opened or is empty gives no rows.
 */
#pragma once
// Tab-separated tables with a header row, as the reference manifests are written.

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using TsvRow = std::map<std::string, std::string>;

inline std::vector<TsvRow> ReadTsv(const std::string& path) {
    std::ifstream in(path);
    std::vector<TsvRow> rows;
    std::string line;
    std::vector<std::string> header;
    auto split = [](const std::string& l) {
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream s(l);
        while (std::getline(s, cell, '\t')) cells.push_back(cell);
        // getline yields nothing after a final tab, so "a\t" would split into one cell; this adds
        // the empty second one.
        if (!l.empty() && l.back() == '\t') cells.emplace_back();
        return cells;
    };
    if (!std::getline(in, line)) return rows;
    header = split(line);
    while (std::getline(in, line)) {
        const auto cells = split(line);
        TsvRow row;
        for (size_t i = 0; i < header.size(); ++i)
            row[header[i]] = i < cells.size() ? cells[i] : "";
        rows.push_back(std::move(row));
    }
    return rows;
}
