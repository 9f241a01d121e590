#pragma once
// One file as tavlero-scan scans it, with the same rules as the list.

#include <cstdint>
#include <string>

#include "cli/collect_files.h"
#include "filelist/scan_report.h"

struct ScanRules {
    int frameLimit = 1000;  // 0 = every frame
    bool readAllUnknown = true;
    bool monoQuality = false;
    bool checkMusicCrc = false;
    bool spectrum = false;  // decode and judge the cut-off
};

// Never throws for a file: every failure becomes the report's status.
FileReport ScanOneTarget(const ScanTarget& target, const ScanRules& rules);

class CScanCache;
// Where --cache looks files up: the cache and the key of the rules' results.
struct ReportCache {
    CScanCache* cache = nullptr;
    std::uint64_t optionsKey = 0;
    std::string workingFolder;  // relative paths are kept from here
};
std::uint64_t ResultKeyOf(const ScanRules& rules);

// The same, asking the cache first and keeping what the engine found there; a file that cannot
// be read is never kept, and the spectrum is always measured afresh. With a picture path, the
// file's spectrogram is written there.
FileReport ScanOneTarget(const ScanTarget& target, const ScanRules& rules, const ReportCache& cache,
                         const std::string& picturePath = {});

// One line for the standard error, e.g. "song.mp3: not MP3".
std::string ReportProblemLine(const FileReport& report);
