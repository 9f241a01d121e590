#pragma once
// tavlero-scan as a function: parses the arguments, scans, writes; returns the exit status
// (0 every file scanned, 1 some were not, 2 a wrong command line).

#include <cstdio>
#include <string>
#include <vector>

// `progress` draws a bar on `err` (the caller decides: when it is a terminal).
int RunScanCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                   bool progress);
