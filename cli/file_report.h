#pragma once
// One file as tavlero-scan scans it, with the same rules as the list.

#include <string>

#include "cli/collect_files.h"
#include "engine/integrity_report.h"
#include "engine/mp3_result.h"
#include "engine/mp3_texts.h"

enum class FileStatus { Scanned, NotMp3, Failed, Unreadable };

// "scanned", "not MP3", "failed", "unreadable".
const char* StatusText(FileStatus status);

struct FileReport {
    std::string path;
    FileStatus status = FileStatus::Unreadable;
    std::string error;  // the engine's text for Failed, the system's reason for Unreadable
    Mp3Result result{};
    Mp3Texts texts;
    IntegrityReport integrity;  // empty unless Scanned

    // Scanned files and files the engine gave up on make rows, as in the list, where a
    // failed file is shown with "--" texts; the others are dropped.
    bool HasRow() const { return status == FileStatus::Scanned || status == FileStatus::Failed; }
};

struct ScanRules {
    int frameLimit = 1000;  // 0 = every frame
    bool readAllUnknown = true;
    bool monoQuality = false;
    bool checkMusicCrc = false;
};

// Never throws for a file: every failure becomes the report's status.
FileReport ScanOneTarget(const ScanTarget& target, const ScanRules& rules);

// One line for the standard error, e.g. "song.mp3: not MP3".
std::string ReportProblemLine(const FileReport& report);
