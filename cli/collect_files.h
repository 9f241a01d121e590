#pragma once
// The files a scan covers, from the paths of the command line.

#include <string>
#include <vector>

struct ScanTarget {
    std::string path;
    std::string error;  // set when the path named on the command line cannot be scanned at all
};

struct CollectedTargets {
    std::vector<ScanTarget> targets;
    std::vector<std::string> problems;  // folders that could not be read, as messages
    std::vector<std::string> notes;     // named folders that gave no file: not a failure
};

// Paths in the order given. A file is taken whatever its extension; a folder gives its
// regular files of the accepted types (hidden names skipped), sorted by name, and with
// `recursive` then its sub-folders the same way. Links are followed, but every folder is
// read once, so a link back up the tree ends there.
CollectedTargets CollectScanTargets(const std::vector<std::string>& paths, bool recursive,
                                    const std::string& fileTypes);
