#pragma once
// One file as tavlero-scan scans it, with the same rules as the list.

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

// Never throws for a file: every failure becomes the report's status. With a picture path, the
// file's spectrogram is written there.
FileReport ScanOneTarget(const ScanTarget& target, const ScanRules& rules,
                         const std::string& picturePath = {});

// One line for the standard error, e.g. "song.mp3: not MP3".
std::string ReportProblemLine(const FileReport& report);
