// Files the analysis cannot judge end in a clear error or "inconclusive", never a crash or hang;
// progress is reported and a caller can stop.

#include <gtest/gtest.h>

#include <string>

#include "spectrum/cutoff_verdict.h"
#include "tests/spectrum/encoder_facts.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(SpectrumBadInput, ErrorsOrInconclusive) {
    struct Case {
        const char* file;
        bool decodes;
    };
    const Case cases[] = {
        {"odd/not-audio.mp3", false},
        {"odd/missing.mp3", false},
        {"odd/mono-8khz.mp3", true},
        // A quarter of a second is too little sound to judge.
        {"odd/cut-short.mp3", true},
    };
    for (const Case& c : cases) {
        const std::string path = SpectrumSetDir() + "/" + c.file;
        const SpectrumAnalysis a = AnalyseSpectrumFile(path);
        EXPECT_EQ(a.decoded, c.decodes) << c.file << ": " << a.error;
        if (!c.decodes) {
            EXPECT_FALSE(a.error.empty()) << c.file;
        }
        const SpectrumJudgement j = JudgeSpectrum(a, ExpectedCutoffForFile(path, a));
        EXPECT_EQ(j.verdict, SpectrumVerdict::Inconclusive) << c.file << ": " << j.reasons.front();
        EXPECT_EQ(j.confidence, 0.0) << c.file;
    }
    // A cut file is judged on what decodes: a 20 kB cut of a 128 kbit/s encode is about a
    // second, its cut-off that of the encode.
    const std::string cutPath = SpectrumSetDir() + "/odd/cut-mid-frame.mp3";
    const SpectrumAnalysis cutAnalysis = AnalyseSpectrumFile(cutPath);
    ASSERT_TRUE(cutAnalysis.decoded) << cutAnalysis.error;
    EXPECT_NEAR(cutAnalysis.cliff.cutoffHz, 17000, 500);
    EXPECT_NE(JudgeSpectrum(cutAnalysis, ExpectedCutoffForFile(cutPath, cutAnalysis)).verdict,
              SpectrumVerdict::LossySource);
    // The same bytes from memory as from the file.
    const std::string cut = ReadBytes(SpectrumSetDir() + "/odd/cut-mid-frame.mp3");
    const SpectrumAnalysis fromMemory =
        AnalyseSpectrumMemory(reinterpret_cast<const std::uint8_t*>(cut.data()), cut.size());
    EXPECT_EQ(fromMemory.samples,
              AnalyseSpectrumFile(SpectrumSetDir() + "/odd/cut-mid-frame.mp3").samples);
    EXPECT_FALSE(AnalyseSpectrumMemory(nullptr, 0).decoded);
}

TEST(SpectrumBadInput, FreeFormatDecodes) {
    const std::string path = SpectrumSetDir() + "/odd/free-format.mp3";
    const SpectrumAnalysis a = AnalyseSpectrumFile(path);
    ASSERT_TRUE(a.decoded) << a.error;
    EXPECT_EQ(a.sampleRate, 44100);
    EXPECT_NEAR(static_cast<double>(a.samples) / a.sampleRate, 3.0, 0.1);
    EXPECT_TRUE(a.cliff.found);
}

TEST(SpectrumProgress, ReportsAndStops) {
    const std::string path = SpectrumSetDir() + "/tones441-cbr320.mp3";
    double last = -1;
    bool rising = true;
    SpectrumOptions watch;
    watch.progress = [&](double share) {
        rising = rising && share >= last && share <= 1.0;
        last = share;
        return true;
    };
    const SpectrumAnalysis whole = AnalyseSpectrumFile(path, watch);
    EXPECT_TRUE(whole.decoded);
    EXPECT_TRUE(rising);
    EXPECT_EQ(last, 1.0);

    SpectrumOptions stop;
    stop.progress = [](double) { return false; };
    const SpectrumAnalysis stopped = AnalyseSpectrumFile(path, stop);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.decoded);
    EXPECT_LT(stopped.samples, whole.samples);
    EXPECT_EQ(JudgeSpectrum(stopped, 20500).verdict, SpectrumVerdict::Inconclusive);
}

TEST(SpectrumGrid, OfTheSizeAskedWithTheCutOffInIt) {
    const std::string path = SpectrumSetDir() + "/tones441-128-to-320.mp3";
    SpectrumOptions options;
    options.gridColumns = 40;
    options.gridRows = 64;
    const SpectrumAnalysis a = AnalyseSpectrumFile(path, options);
    ASSERT_EQ(a.grid.columns, 40);
    ASSERT_EQ(a.grid.rows, 64);
    // Every column is filled (the frames spread over the whole width), and above the cut-off
    // of the first encode (17 kHz, row 49 of 64) it is far quieter than below it.
    const int below = static_cast<int>(14000.0 / 22050 * 64),
              above = static_cast<int>(19000.0 / 22050 * 64);
    for (int c = 0; c < a.grid.columns; ++c)
        EXPECT_GT(a.grid.At(c, below), a.grid.At(c, above) + 20) << "column " << c;
    // No grid unless asked for.
    EXPECT_EQ(AnalyseSpectrumFile(path).grid.db.size(), 0u);
}

}  // namespace
