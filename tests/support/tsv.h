#pragma once
// Tab-separated tables with a header row, as the reference manifests are written.

#include <map>
#include <string>
#include <vector>

// One row by column name; a cell missing at the end of a line reads as "".
using TsvRow = std::map<std::string, std::string>;

// The rows after the header, in file order; none when the file cannot be read.
std::vector<TsvRow> ReadTsv(const std::string& path);
