// The cliff on made-up spectra, the expected cut-off's table and limits, and the verdict's rules.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "spectrum/cliff.h"
#include "spectrum/cutoff_verdict.h"
#include "spectrum/spectrum_accumulator.h"

namespace {

// Bin spacing at 44.1 kHz, about 10.8 Hz.
constexpr double kBinHz = 44100.0 / kSpectrumFftSize;

// Levels: `below` up to edgeHz, then a fall of `slopeDbPerKhz` (0: a step) down to `above`.
std::vector<double> Spectrum(double edgeHz, double below, double above, double slopeDbPerKhz = 0) {
    std::vector<double> db(kSpectrumBins);
    for (int k = 0; k < kSpectrumBins; ++k) {
        const double hz = k * kBinHz;
        double v = below - 0.0002 * hz;  // a little tilt, as music has
        // With a slope the level sinks from the edge and stops at `above`. A slope of 3 from 12000
        // Hz is only about 30 dB further down at 22050 Hz, so it never reaches -120.
        if (hz >= edgeHz)
            v = slopeDbPerKhz > 0 ? std::max(above, v - slopeDbPerKhz * (hz - edgeHz) / 1000)
                                  : above;
        db[k] = v;
    }
    return db;
}

TEST(SpectrumCliff, StepsAreFoundWithinABin) {
    for (double edge : {11000.0, 16000.0, 17000.0, 19700.0, 20500.0, 21500.0}) {
        const SpectrumCliff cliff = FindCliff(Spectrum(edge, -40, -120), kBinHz);
        ASSERT_TRUE(cliff.found) << edge;
        // One bin is the tolerance because the first lowered bin can lie up to a whole spacing
        // above the edge.
        EXPECT_NEAR(cliff.cutoffHz, edge, kBinHz) << edge;
        // The tilt takes at most 4.3 dB off the 80 dB step (edge at 21500 Hz), so even the
        // smallest drop is near 76 dB.
        EXPECT_GT(cliff.depthDb, 60) << edge;
        EXPECT_NEAR(cliff.levelAboveDb, -120, 1) << edge;
    }
}

TEST(SpectrumCliff, NoCliffBelowAThirdOfNyquistNorOnAFlatSpectrum) {
    // A step at 5 kHz lies under the search: the best cliff it finds is a shallow one.
    EXPECT_LT(FindCliff(Spectrum(5000, -40, -120), kBinHz).depthDb, 5);
    // This edge lies past Nyquist (22050 Hz), so no bin is lowered and only the tilt of about 4.4
    // dB remains.
    EXPECT_LT(FindCliff(Spectrum(30000, -40, -120), kBinHz).depthDb, 5);
    // A gentle fall of 3 dB per kHz gives no deep cliff anywhere.
    EXPECT_LT(FindCliff(Spectrum(12000, -40, -120, 3), kBinHz).depthDb, 10);
    EXPECT_FALSE(FindCliff(std::vector<double>(8, -50), kBinHz).found);
}

TEST(ExpectedCutoff, TableInterpolationAndLimits) {
    struct Case {
        int kbps;
        long rate;
        int lowpass;
        double hz;
    };
    // 32 kbit/s gets half the cut-off of 64, and 400 stays at the value for 320. A nonzero
    // low-pass replaces the bitrate's value, so 128 with 19000 gives 19000 and not 17000. The caps
    // come last: at 22050 Hz, 0.95 * 11025 = 10473.75 cuts the 11000 of 64 kbit/s.
    const Case cases[] = {
        {128, 44100, 0, 17000},     {64, 44100, 0, 11000},
        {320, 44100, 0, 20500},     {112, 44100, 0, 16050},
        {224, 44100, 0, 19150},     {32, 44100, 0, 5500},
        {400, 44100, 0, 20500},     {128, 44100, 19000, 19000},
        {320, 48000, 22000, 21000},  // never above 21 kHz
        {320, 32000, 0, 15200},      // nor above 0.95 x Nyquist
        {64, 22050, 0, 10473.75},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ExpectedCutoffHz(c.kbps, c.rate, c.lowpass), c.hz, 0.5)
            << c.kbps << " kbit/s " << c.rate << " Hz lowpass " << c.lowpass;
    // The source estimate reads the same table backwards.
    for (int kbps : {64, 96, 128, 160, 192, 256, 320})
        EXPECT_EQ(SourceKbpsForCutoff(ExpectedCutoffHz(kbps, 44100, 0)), kbps);
    EXPECT_EQ(SourceKbpsForCutoff(5500), 32);
}

// Builds an analysis by hand, so that a case varies only cut-off, depth, rate and frame count. The
// two levels differ by depthDb: a depth of 50 gives -40 and -90.
SpectrumAnalysis Measured(double cutoffHz, double depthDb, long rate = 44100, int frames = 50) {
    SpectrumAnalysis a;
    a.decoded = true;
    a.sampleRate = rate;
    a.samples = 100000;
    a.framesAnalysed = frames;
    a.cliff.found = true;
    a.cliff.cutoffHz = cutoffHz;
    a.cliff.depthDb = depthDb;
    a.cliff.levelBelowDb = -40;
    a.cliff.levelAboveDb = -40 - depthDb;
    return a;
}

TEST(SpectrumVerdict, Rules) {
    struct Case {
        const char* what;
        SpectrumAnalysis analysis;
        double expected;
        SpectrumVerdict verdict;
    };
    SpectrumAnalysis notDecoded;
    notDecoded.error = "no MPEG audio stream found";
    // Against 20500 Hz, deep cliffs 950, 1300 and 3500 Hz short give consistent, inconclusive and
    // lossy-source. Distance alone is not enough: the same 17000 Hz is inconclusive at 12 dB or
    // with 3 frames. At 24 kHz the margin is 1020 Hz, so 700 short is consistent and 2700 is not.
    const Case cases[] = {
        {"at the expected cut-off", Measured(20400, 50), 20500, SpectrumVerdict::Consistent},
        {"a margin below", Measured(19550, 50), 20500, SpectrumVerdict::Consistent},
        {"between the margin and 1.5 margins", Measured(19200, 50), 20500,
         SpectrumVerdict::Inconclusive},
        {"a 128 under a 320", Measured(17000, 50), 20500, SpectrumVerdict::LossySource},
        {"well below but shallow", Measured(17000, 12), 20500, SpectrumVerdict::Inconclusive},
        {"well above", Measured(21900, 50), 19500, SpectrumVerdict::Inconclusive},
        {"too few frames", Measured(17000, 50, 44100, 3), 20500, SpectrumVerdict::Inconclusive},
        {"8 kHz", Measured(2000, 50, 8000), 3800, SpectrumVerdict::Inconclusive},
        // Below 32 kHz the margin is a tenth of the expected cut-off.
        {"24 kHz within a tenth", Measured(9500, 50, 24000), 10200, SpectrumVerdict::Consistent},
        {"24 kHz well below", Measured(7500, 50, 24000), 10200, SpectrumVerdict::LossySource},
        {"not decoded", notDecoded, 20500, SpectrumVerdict::Inconclusive},
    };
    for (const Case& c : cases) {
        const SpectrumJudgement j = JudgeSpectrum(c.analysis, c.expected);
        EXPECT_EQ(j.verdict, c.verdict) << c.what;
        EXPECT_GE(j.confidence, 0.0) << c.what;
        EXPECT_LE(j.confidence, 1.0) << c.what;
        EXPECT_FALSE(j.reasons.empty()) << c.what;
        // A source bitrate is present exactly when the verdict is lossy-source; the dereference
        // after the loop relies on that.
        EXPECT_EQ(j.sourceKbps.has_value(), c.verdict == SpectrumVerdict::LossySource) << c.what;
        if (c.verdict == SpectrumVerdict::Inconclusive) {
            EXPECT_EQ(j.confidence, 0.0) << c.what;
        } else {
            EXPECT_GT(j.confidence, 0.0) << c.what;
        }
    }
    EXPECT_EQ(*JudgeSpectrum(Measured(17000, 50), 20500).sourceKbps, 128);
    // A deeper cliff further below is said with more confidence.
    EXPECT_GT(JudgeSpectrum(Measured(15000, 60), 20500).confidence,
              JudgeSpectrum(Measured(18400, 22), 20500).confidence);
    EXPECT_STREQ(VerdictName(SpectrumVerdict::Consistent), "consistent");
    EXPECT_STREQ(VerdictName(SpectrumVerdict::LossySource), "lossy-source");
    EXPECT_STREQ(VerdictName(SpectrumVerdict::Inconclusive), "inconclusive");
}

}  // namespace
