#pragma once
// The cliff of an averaged spectrum: the frequency that maximises the mean level just below it
// minus the mean level just above it, searched from a third of the Nyquist frequency to just
// below it. An encoder's low-pass leaves such a cliff where it cuts.

#include <vector>

struct SpectrumCliff {
    bool found = false;
    double cutoffHz = 0.0;      // where the level falls off the cliff
    double depthDb = 0.0;       // mean level below minus mean level above
    double levelBelowDb = 0.0;  // mean level in the band just below
    double levelAboveDb = 0.0;  // mean level in the band just above
};

// Width of the bands compared on either side of a candidate frequency.
inline constexpr double kCliffBandHz = 1000.0;
// The band above a candidate near Nyquist may be narrower, never below this.
inline constexpr double kCliffMinAboveHz = 300.0;

// levelsDb[k] is the level of bin k, bins binHz apart from 0 Hz to the Nyquist frequency.
SpectrumCliff FindCliff(const std::vector<double>& levelsDb, double binHz);
