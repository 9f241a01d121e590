#pragma once
// One file as the list worker scans it.

#include <string>

#include "engine/integrity_scan.h"
#include "engine/mp3_file.h"
#include "engine/mp3_result.h"
#include "engine/mp3_texts.h"

enum class ScanOutcome { Scanned, NotMp3, CannotOpen, Stopped };

// OpenForScan and the check from the middle (either false: NotMp3; CannotOpen is left to
// callers with a step of their own between the two), ProcessFrames up to frameLimit (0 = all
// frames; returned 0: Stopped, texts untouched), MakeTexts; then a second full read when the limit
// cut the scan, readAllUnknown is set and the encoder is "Unknown" (returned 0: Stopped, the first
// texts stay; else MakeTexts again). Sets result.allFramesRead = 0 after the check. Throws Mp3Error
// with the engine's text unchanged; the file is closed on every way out.
ScanOutcome ScanFile(const std::string& path, int frameLimit, bool readAllUnknown, bool monoQuality,
                     CMp3File::sink* sink, Mp3Result& result, Mp3Texts& texts);

// The same scan, and the integrity report of its last walk in `integrity` (left as it was
// unless the outcome is Scanned).
ScanOutcome ScanFileWithIntegrity(const std::string& path, int frameLimit, bool readAllUnknown,
                                  bool monoQuality, CMp3File::sink* sink, Mp3Result& result,
                                  Mp3Texts& texts, const IntegrityOptions& options,
                                  IntegrityReport& integrity);

// A file the engine gave up on (it threw) is still completed, with these marks: "--" in the
// encoder, mode, bitrate and size texts, the grade bad and a duration of 0; the rest stays.
void MarkScanFailed(Mp3Result& result, Mp3Texts& texts);
