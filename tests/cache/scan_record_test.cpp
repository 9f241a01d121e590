// The cache's byte form: every corpus file's result, texts and integrity report come back as
// they went in, under the default scan and the full one; damaged bytes are refused, never read.

#include "cache/scan_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/scan_error.h"
#include "engine/scan_file.h"

namespace {

const std::string kCorpus = TAVLERO_CORPUS_DIR;

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

ScanRecord ScanForRecord(const std::string& path, int frameLimit) {
    ScanRecord record;
    IntegrityOptions options;
    options.checkMusicCrc = true;
    try {
        const ScanOutcome outcome =
            ScanFileWithIntegrity(path, frameLimit, true, false, nullptr, record.result,
                                  record.texts, options, record.integrity);
        if (outcome == ScanOutcome::NotMp3) record.outcome = CachedOutcome::NotMp3;
    } catch (const std::exception& e) {
        record.outcome = CachedOutcome::Failed;
        record.error = e.what();
        MarkScanFailed(record.result, record.texts);
    }
    return record;
}

void ExpectSame(const ScanRecord& a, const ScanRecord& b, const std::string& what) {
    EXPECT_EQ(a.outcome, b.outcome) << what;
    EXPECT_EQ(a.error, b.error) << what;
    // Byte for byte, padding included: the form copies the record whole.
    EXPECT_EQ(std::memcmp(&a.result, &b.result, sizeof a.result), 0) << what;
    EXPECT_EQ(a.texts.encoder, b.texts.encoder) << what;
    EXPECT_EQ(a.texts.syncErrorsText, b.texts.syncErrorsText) << what;
    EXPECT_EQ(a.texts.quality, b.texts.quality) << what;
    EXPECT_EQ(a.integrity.problems.size(), b.integrity.problems.size()) << what;
    EXPECT_EQ(a.integrity.lameTag.has_value(), b.integrity.lameTag.has_value()) << what;
    if (a.integrity.lameTag && b.integrity.lameTag) {
        EXPECT_EQ(a.integrity.lameTag->preset, b.integrity.lameTag->preset) << what;
        EXPECT_EQ(a.integrity.lameTag->peak, b.integrity.lameTag->peak) << what;
    }
    EXPECT_EQ(a.integrity.exact.durationMs, b.integrity.exact.durationMs) << what;
    EXPECT_EQ(a.integrity.evidence, b.integrity.evidence) << what;
    // Every field is in the form, so equal forms mean equal records.
    EXPECT_EQ(EncodeScanRecord(a), EncodeScanRecord(b)) << what;
}

TEST(ScanRecordForm, EveryCorpusFileComesBackWholeInBothScans) {
    const auto files = CorpusFiles();
    ASSERT_GT(files.size(), 100u);
    std::size_t withTag = 0, withProblems = 0;
    for (int frameLimit : {1000, 0}) {
        for (const std::string& path : files) {
            const ScanRecord scanned = ScanForRecord(path, frameLimit);
            const std::string bytes = EncodeScanRecord(scanned);
            const std::optional<ScanRecord> back = DecodeScanRecord(bytes);
            ASSERT_TRUE(back) << path;
            ExpectSame(scanned, *back, path + " frames " + std::to_string(frameLimit));
            withTag += scanned.integrity.lameTag.has_value();
            withProblems += !scanned.integrity.problems.empty();
        }
    }
    // The corpus reaches the optional parts of the form.
    EXPECT_GT(withTag, 10u);
    EXPECT_GT(withProblems, 10u);
}

ScanRecord RichRecord() {
    ScanRecord record;
    record.outcome = CachedOutcome::Failed;
    record.error = "fin de fichier\r\n";
    std::strcpy(record.result.streamTag, "LAME3.100");
    record.result.fileSize = -1;
    record.result.bitrateHist[9] = 1 << 30;
    record.texts.encoder = "Lame 3.100";
    record.texts.quality = -1;
    LameTag tag;
    tag.peak = 0.0;  // present but zero: not the same as absent
    tag.trackGain = LameTag::Gain{1, 3, -6.5};
    tag.tagCrcRule = LameTag::TagCrcRule::FFmpeg;
    record.integrity.lameTag = tag;
    record.integrity.musicCrc = MusicCrcState::Truncated;
    record.integrity.exact.gaplessSamples = 0;
    record.integrity.exact.durationMs = -0.0;
    record.integrity.frameCrc.firstErrorOffsets = {0, -1, INT64_MAX, INT64_MIN};
    record.integrity.problems.push_back({"tagCrc", ProblemSeverity::Error, "é", -1});
    return record;
}

TEST(ScanRecordForm, EdgeValuesKeepTheirExactForm) {
    const ScanRecord record = RichRecord();
    const auto back = DecodeScanRecord(EncodeScanRecord(record));
    ASSERT_TRUE(back);
    ExpectSame(record, *back, "rich record");
    ASSERT_TRUE(back->integrity.lameTag && back->integrity.lameTag->peak);
    EXPECT_EQ(*back->integrity.lameTag->peak, 0.0);
    EXPECT_TRUE(std::signbit(back->integrity.exact.durationMs));
    ASSERT_TRUE(back->integrity.exact.gaplessSamples);
    EXPECT_FALSE(back->integrity.exact.gaplessDurationMs);
    EXPECT_EQ(back->integrity.frameCrc.firstErrorOffsets,
              (std::vector<std::int64_t>{0, -1, INT64_MAX, INT64_MIN}));
}

TEST(ScanRecordForm, DamagedBytesAreRefusedAndLaterSectionsSkipped) {
    const std::string bytes = EncodeScanRecord(RichRecord());
    // Every cut short of the whole is refused.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(DecodeScanRecord(bytes.substr(0, size))) << "cut at " << size;
    // Another version of the form is a miss, not a guess.
    std::string otherVersion = bytes;
    otherVersion[0] = static_cast<char>(otherVersion[0] + 1);
    EXPECT_FALSE(DecodeScanRecord(otherVersion));
    // Every single flipped byte either decodes or is refused, without reading astray (ASan).
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string flipped = bytes;
        flipped[i] = static_cast<char>(flipped[i] ^ 0xFF);
        (void)DecodeScanRecord(flipped);
    }
    // A section of a later version (tag 9, three bytes) is passed over.
    std::string later = bytes;
    later += std::string("\x09\x03xyz", 5);
    const auto back = DecodeScanRecord(later);
    ASSERT_TRUE(back);
    EXPECT_EQ(EncodeScanRecord(*back), bytes);
}

}  // namespace
