#pragma once
// One file as tavlero-scan scans it, with the same rules as the list.

#include <optional>
#include <string>

#include "cli/collect_files.h"
#include "engine/integrity_report.h"
#include "engine/mp3_result.h"
#include "engine/mp3_texts.h"

enum class FileStatus { Scanned, NotMp3, Failed, Unreadable };

// "scanned", "not MP3", "failed", "unreadable".
const char* StatusText(FileStatus status);

// The spectrum's figures for one file, as --spectrum gives them.
struct SpectrumFigures {
    std::optional<double> cutoffHz;  // none when no cliff was found
    double expectedCutoffHz = 0.0;
    std::optional<double> cliffDb;
    const char* verdict = "inconclusive";
    std::optional<int> sourceKbps;  // only for a lossy source
    double confidence = 0.0;
};

struct FileReport {
    std::string path;
    FileStatus status = FileStatus::Unreadable;
    std::string error;  // the engine's text for Failed, the system's reason for Unreadable
    Mp3Result result{};
    Mp3Texts texts;
    IntegrityReport integrity;                // empty unless Scanned
    std::optional<SpectrumFigures> spectrum;  // with --spectrum, for files that make a row
    // With --spectrogram, why the file has no picture: it does not decode (a note, as for
    // --spectrum), or the picture could not be written (a failure).
    std::string pictureNote;
    std::string pictureError;

    // Scanned files and files the engine gave up on make rows, as in the list, where a
    // failed file is shown with "--" texts; the others are dropped.
    bool HasRow() const { return status == FileStatus::Scanned || status == FileStatus::Failed; }
};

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
