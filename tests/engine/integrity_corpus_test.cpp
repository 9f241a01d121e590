// Exact audio frame counts on the reference corpus against what the decoders counted in
// manifest.tsv: mpg123 drops a last frame cut short, ffprobe's packets keep it.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/scan_error.h"
#include "engine/scan_file.h"
#include "tests/support/tsv.h"

namespace {

const std::string kCorpus = TAVLERO_CORPUS_DIR;

// Files where the count differs, and why.
const std::map<std::string, std::string> kDiffer = {
    {"real/minimp3/l3-nonstandard-he_44_48khz.bit",
     "free-format frames and rate changes in one stream: the walk rejects two frames the "
     "decoders play"},
    {"real/music-metadata/outofbounds.mp3",
     "a resync that finds no chain of five frames ends the walk before the last four"},
    {"real/taglib/garbage.mp3",
     "the walk starts at the first chain of five frames after 2255 bytes of garbage; the "
     "decoders find one more frame"},
};

TEST(IntegrityCorpus, AudioFramesAsTheDecodersCountThem) {
    const std::vector<TsvRow> rows = ReadTsv(kCorpus + "/manifest.tsv");
    ASSERT_FALSE(rows.empty()) << "corpus missing at " << kCorpus;
    for (const TsvRow& m : rows) {
        const std::string& name = m.at("path");
        SCOPED_TRACE(name);
        // Layer I frames are measured with the Layer III rule: the walk's frames are not theirs.
        if (m.at("layer") == "1" || m.at("frames_mpg123").empty()) continue;
        Mp3Result r{};
        Mp3Texts t;
        IntegrityReport report;
        try {
            if (ScanFileWithIntegrity(kCorpus + "/" + name, 0, false, false, nullptr, r, t,
                                      IntegrityOptions{}, report) != ScanOutcome::Scanned)
                continue;
        } catch (const Mp3Error&) {
            continue;  // the corpus test says which files fail and why
        }
        const int64_t frames = report.exact.audioFrames;
        const bool decoded = frames == std::stoll(m.at("frames_mpg123"));
        const bool withCutFrame = r.lastFrameWhole == 0 && !m.at("packets_ffprobe").empty() &&
                                  frames == std::stoll(m.at("packets_ffprobe"));
        if (kDiffer.count(name)) {
            EXPECT_FALSE(decoded || withCutFrame) << "agrees now: drop it from the list";
            continue;
        }
        EXPECT_TRUE(decoded || withCutFrame)
            << frames << " frames; mpg123 " << m.at("frames_mpg123") << ", ffprobe packets "
            << m.at("packets_ffprobe");
    }
}

}  // namespace
