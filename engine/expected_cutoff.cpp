/*
 * Interpolates one table of bitrates and cut-offs in both directions. Both columns rise strictly,
 * which the searches and divisions rely on: an entry out of order or repeated would break them.
 * The backward direction knows nothing of the tag's low-pass, the sample rate or the caps, so it
 * does not undo a capped result.
 */
#include "engine/expected_cutoff.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

struct RateCutoff {
    int kbps;
    double hz;
};
// lame 3.100's default cut-off by bitrate, measured on its files.
constexpr std::array<RateCutoff, 7> kLameDefaults{{{64, 11000.0},
                                                   {96, 15100.0},
                                                   {128, 17000.0},
                                                   {160, 17500.0},
                                                   {192, 18600.0},
                                                   {256, 19700.0},
                                                   {320, 20500.0}}};
constexpr double kHighestExpectedHz = 21000.0;
constexpr double kHighestNyquistShare = 0.95;

}  // namespace

double ExpectedCutoffHz(int bitrateKbps, long sampleRate, int lameLowpassHz) {
    double hz;
    if (lameLowpassHz > 0) {
        hz = lameLowpassHz;
    } else if (bitrateKbps <= kLameDefaults.front().kbps) {
        // Below the table, in proportion to the rate.
        hz = kLameDefaults.front().hz * std::max(0, bitrateKbps) / kLameDefaults.front().kbps;
    } else if (bitrateKbps >= kLameDefaults.back().kbps) {
        hz = kLameDefaults.back().hz;
    } else {
        // The rate lies strictly between the first and last entries, so the search stops inside
        // the table. 224 falls halfway from 192 to 256 and gives 18600 + 1100 x 32 / 64 = 19150
        // Hz.
        std::size_t i = 1;
        while (kLameDefaults[i].kbps < bitrateKbps) ++i;
        const RateCutoff& lo = kLameDefaults[i - 1];
        const RateCutoff& hi = kLameDefaults[i];
        hz = lo.hz + (hi.hz - lo.hz) * (bitrateKbps - lo.kbps) / (hi.kbps - lo.kbps);
    }
    hz = std::min(hz, kHighestExpectedHz);
    // Applies to the tag's low-pass too: at 32000 Hz nothing above 15200 Hz is returned.
    if (sampleRate > 0) hz = std::min(hz, kHighestNyquistShare * sampleRate / 2.0);
    return hz;
}

int SourceKbpsForCutoff(double cutoffHz) {
    const RateCutoff& first = kLameDefaults.front();
    if (cutoffHz <= first.hz)
        return std::max(8, static_cast<int>(std::lround(first.kbps * cutoffHz / first.hz)));
    if (cutoffHz >= kLameDefaults.back().hz) return kLameDefaults.back().kbps;
    // 18000 Hz gives 160 + 32 x 500 / 1100, about 174.5, rounded to 175.
    std::size_t i = 1;
    while (kLameDefaults[i].hz < cutoffHz) ++i;
    const RateCutoff& lo = kLameDefaults[i - 1];
    const RateCutoff& hi = kLameDefaults[i];
    return static_cast<int>(
        std::lround(lo.kbps + (hi.kbps - lo.kbps) * (cutoffHz - lo.hz) / (hi.hz - lo.hz)));
}
