#include "spectrum/cliff.h"

#include <algorithm>
#include <cmath>

SpectrumCliff FindCliff(const std::vector<double>& levelsDb, double binHz) {
    SpectrumCliff cliff;
    const int bins = static_cast<int>(levelsDb.size());
    if (bins < 16 || !(binHz > 0.0)) return cliff;
    // The top two bins carry the decoder's and the window's edge effects, not the signal.
    const int top = bins - 2;
    const int band = std::max(2, static_cast<int>(std::lround(kCliffBandHz / binHz)));
    const int minAbove = std::max(2, static_cast<int>(std::lround(kCliffMinAboveHz / binHz)));
    const int first = std::max(band, (bins - 1 + 2) / 3);
    const int last = top - minAbove;
    if (first > last) return cliff;

    std::vector<double> prefix(static_cast<std::size_t>(bins) + 1, 0.0);
    for (int k = 0; k < bins; ++k) prefix[k + 1] = prefix[k] + levelsDb[k];
    auto mean = [&](int from, int to) { return (prefix[to] - prefix[from]) / (to - from); };

    int best = -1;
    double bestDepth = 0.0, bestBelow = 0.0, bestAbove = 0.0;
    for (int k = first; k <= last; ++k) {
        const double below = mean(k - band, k);
        const double above = mean(k, std::min(top, k + band));
        const double depth = below - above;
        if (best < 0 || depth > bestDepth) {  // the lowest of equal cliffs, so runs agree
            best = k;
            bestDepth = depth;
            bestBelow = below;
            bestAbove = above;
        }
    }
    // The edge: from half a band below the candidate, the first bin where the level has fallen
    // below the middle of the two bands and stays there for the next bin too.
    const double middle = (bestBelow + bestAbove) / 2.0;
    int edge = best;
    for (int k = std::max(0, best - band / 2); k < std::min(top, best + band / 2); ++k) {
        if (levelsDb[k] < middle && levelsDb[k + 1] < middle) {
            edge = k;
            break;
        }
    }
    cliff.found = true;
    cliff.cutoffHz = edge * binHz;
    cliff.depthDb = bestDepth;
    cliff.levelBelowDb = bestBelow;
    cliff.levelAboveDb = bestAbove;
    return cliff;
}
