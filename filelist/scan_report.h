#pragma once
// One file's scan as the reports write it: what tavlero-scan found for a path, and what the
// list's export hands the same writers for one of its rows.

#include <optional>
#include <string>

#include "engine/integrity_report.h"
#include "engine/mp3_result.h"
#include "engine/mp3_texts.h"
#include "platform/runtime/unscanned_file.h"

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

// The report tavlero-scan makes of such a file: "not MP3" (an empty one too), or "unreadable"
// with the system's text.
FileReport UnscannedFileReport(const std::string& path, const UnreadableFile& file);
