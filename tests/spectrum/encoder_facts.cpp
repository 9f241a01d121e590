/*
 * Uses a file's bytes twice: their count over the decoded length gives the average bitrate, and
 * the Xing or Info header near the start gives the low-pass. Both go to ExpectedCutoffHz, so the
 * file must be analysed first; without a decoded length the bitrate stays 0.
 */
#include "tests/spectrum/encoder_facts.h"

#include <algorithm>
#include <cstdint>

#include "spectrum/cutoff_verdict.h"
#include "tests/support/temp_folder.h"

std::string SpectrumSetDir() { return std::string(TAVLERO_TEST_DATA_DIR) + "/spectrum"; }

int LameTagLowpassHz(const std::string& bytes) {
    const std::size_t limit = std::min<std::size_t>(bytes.size(), 4096);
    for (std::size_t i = 0; i + 8 <= limit; ++i) {
        if (bytes.compare(i, 4, "Xing") != 0 && bytes.compare(i, 4, "Info") != 0) continue;
        const auto flags = static_cast<std::uint8_t>(bytes[i + 7]);
        // Each flag marks an optional field to step over. With all four set that is 112 bytes, so
        // the low-pass is at i + 130; a byte of 195 means 19500 Hz.
        std::size_t at = i + 8;
        if (flags & 1) at += 4;
        if (flags & 2) at += 4;
        if (flags & 4) at += 100;
        if (flags & 8) at += 4;
        if (at + 11 > bytes.size()) return 0;
        return static_cast<std::uint8_t>(bytes[at + 10]) * 100;
    }
    return 0;
}

double ExpectedCutoffForFile(const std::string& path, const SpectrumAnalysis& analysis) {
    const std::string bytes = ReadBytes(path);
    int kbps = 0;
    if (analysis.samples > 0 && analysis.sampleRate > 0) {
        const double seconds = static_cast<double>(analysis.samples) / analysis.sampleRate;
        kbps = static_cast<int>(bytes.size() * 8.0 / seconds / 1000.0 + 0.5);
    }
    return ExpectedCutoffHz(kbps, analysis.sampleRate, LameTagLowpassHz(bytes));
}
