// The averaged spectrum through the FFT against a direct DFT of the same frames, and the rules
// of which frames it keeps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "spectrum/spectrum_accumulator.h"

namespace {

// Noise and two tones, the same on every run.
std::vector<float> TestSignal(std::size_t count, double amplitude) {
    std::vector<float> s(count);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(seed >> 8) / (1u << 24) - 0.5) * 0.2;
        const double t = static_cast<double>(i) / 44100.0;
        s[i] = static_cast<float>(amplitude *
                                  (noise + 0.5 * std::sin(2 * std::numbers::pi * 1000.0 * t) +
                                   0.1 * std::sin(2 * std::numbers::pi * 15000.0 * t)));
    }
    return s;
}

// The average power spectrum in dB by a direct DFT of every full frame.
std::vector<double> DirectAverageDb(const std::vector<float>& signal) {
    const int n = kSpectrumFftSize;
    std::vector<double> cosTable(n), sinTable(n), window(n);
    for (int i = 0; i < n; ++i) {
        cosTable[i] = std::cos(2 * std::numbers::pi * i / n);
        sinTable[i] = std::sin(2 * std::numbers::pi * i / n);
        window[i] = 0.5 - 0.5 * cosTable[i];
    }
    std::vector<double> sum(kSpectrumBins, 0.0);
    int frames = 0;
    std::vector<double> x(n);
    for (std::size_t start = 0; start + n <= signal.size(); start += kSpectrumHop, ++frames) {
        for (int i = 0; i < n; ++i) x[i] = signal[start + i] * window[i];
        for (int k = 0; k < kSpectrumBins; ++k) {
            double re = 0, im = 0;
            for (int i = 0; i < n; ++i) {
                const int phase = static_cast<int>((static_cast<std::int64_t>(k) * i) % n);
                re += x[i] * cosTable[phase];
                im -= x[i] * sinTable[phase];
            }
            sum[k] += re * re + im * im;
        }
    }
    std::vector<double> db(kSpectrumBins);
    for (int k = 0; k < kSpectrumBins; ++k) db[k] = PowerToDb(sum[k] / frames);
    return db;
}

TEST(SpectrumAccumulator, AverageAgreesWithADirectDft) {
    const auto signal = TestSignal(kSpectrumFftSize + 2 * kSpectrumHop, 0.8);
    CSpectrumAccumulator accumulator;
    // In uneven pieces, as the decoder hands them over.
    for (std::size_t at = 0; at < signal.size(); at += 1000)
        accumulator.Add(signal.data() + at, std::min<std::size_t>(1000, signal.size() - at));
    EXPECT_EQ(accumulator.FramesAnalysed(), 3);
    const auto fft = accumulator.AverageDb();
    const auto direct = DirectAverageDb(signal);
    for (int k = 0; k < kSpectrumBins; ++k) ASSERT_NEAR(fft[k], direct[k], 0.05) << "bin " << k;
    // A full-scale reference: the 1 kHz tone of amplitude 0.4 sits near 20 log10(0.4) dB.
    const int toneBin = static_cast<int>(std::lround(1000.0 * kSpectrumFftSize / 44100.0));
    double peak = -200;
    for (int k = toneBin - 2; k <= toneBin + 2; ++k) peak = std::max(peak, fft[k]);
    EXPECT_NEAR(peak, 20 * std::log10(0.4), 1.5);
}

TEST(SpectrumAccumulator, NearSilentFramesAreLeftOutOfTheAverage) {
    auto signal = TestSignal(kSpectrumFftSize + 5 * kSpectrumHop, 0.5);
    // Silence in the middle (frames wholly inside it), dither-level noise being near silence.
    const std::size_t quietFrom = kSpectrumFftSize, quietTo = signal.size() - kSpectrumFftSize / 2;
    for (std::size_t i = quietFrom; i < quietTo; ++i) signal[i] = (i % 2 ? 1e-4f : -1e-4f);
    CSpectrumAccumulator accumulator(4, 8, static_cast<std::int64_t>(signal.size()));
    accumulator.Add(signal.data(), signal.size());
    EXPECT_EQ(accumulator.FramesAnalysed() + accumulator.FramesSkipped(), 6);
    EXPECT_GE(accumulator.FramesSkipped(), 2);
    EXPECT_GE(accumulator.FramesAnalysed(), 1);

    // The grid shows every frame, silence too; its cells lie in the level range.
    const SpectrogramGrid grid = accumulator.Grid();
    ASSERT_EQ(grid.columns, 4);
    ASSERT_EQ(grid.rows, 8);
    ASSERT_EQ(grid.db.size(), 32u);
    for (float v : grid.db) {
        EXPECT_GE(v, kSpectrumFloorDb);
        EXPECT_LE(v, 0.0f);
    }
    EXPECT_GT(grid.At(0, 0), grid.At(2, 0) + 20);  // sound in the first column, quiet in the third
}

TEST(SpectrumAccumulator, NothingAnalysedGivesTheFloor) {
    CSpectrumAccumulator accumulator;
    const std::vector<float> shortSignal(kSpectrumFftSize - 1, 0.5f);
    accumulator.Add(shortSignal.data(), shortSignal.size());
    EXPECT_EQ(accumulator.FramesAnalysed(), 0);
    for (double v : accumulator.AverageDb()) EXPECT_EQ(v, kSpectrumFloorDb);
}

}  // namespace
