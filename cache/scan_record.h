#pragma once
// What the cache keeps of one scan, and its compact byte form.
//
// The form starts with a version byte, then the outcome and its error text, then sections,
// each a tag and a length: a reader skips the tags it does not know, so a later section (the
// spectrum figures) can be added without a new version. Doubles are kept bit for bit and the
// fixed result record byte for byte, so a result read back prints exactly as it was made.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/integrity_report.h"
#include "engine/mp3_result.h"
#include "engine/mp3_texts.h"

enum class CachedOutcome : std::uint8_t {
    Scanned = 0,  // a result with texts (and, where the scan made one, an integrity report)
    NotMp3 = 1,   // the engine found no MP3 stream
    Failed = 2,   // the engine gave up; `error` holds its text, the result carries the marks
};

struct ScanRecord {
    CachedOutcome outcome = CachedOutcome::Scanned;
    std::string error;
    Mp3Result result{};
    Mp3Texts texts;
    IntegrityReport integrity;
};

std::string EncodeScanRecord(const ScanRecord& record);
// None when the bytes are not a whole record of a known version (a damaged row is a miss).
std::optional<ScanRecord> DecodeScanRecord(const std::string& bytes);
