#pragma once
// The verdict that sets the measured cut-off beside the one the file's encoder settings lead to
// expect (engine/expected_cutoff.h). The verdict never says a file is genuine: a band-limited
// master, a re-encode at the same rate and an encode without low-pass look alike.

#include <optional>
#include <string>
#include <vector>

#include "engine/expected_cutoff.h"
#include "spectrum/spectrum_analysis.h"

enum class SpectrumVerdict { Consistent, LossySource, Inconclusive };

// "consistent", "lossy-source", "inconclusive".
const char* VerdictName(SpectrumVerdict verdict);

struct SpectrumJudgement {
    SpectrumVerdict verdict = SpectrumVerdict::Inconclusive;
    double expectedCutoffHz = 0.0;
    std::optional<int> sourceKbps;  // only for LossySource
    double confidence = 0.0;        // 0..1, in the verdict given
    std::vector<std::string> reasons;
};

// The thresholds, fixed before the labelled set was measured:
// - within kConsistentMarginHz of the expected cut-off (at 32 kHz and above; below it a tenth
//   of the expected cut-off): consistent;
// - at least 1.5 margins below it, with a cliff of at least kDeepCliffDb: lossy source likely;
// - otherwise, or with fewer than kMinFramesJudged frames of sound, or below 16 kHz sample
//   rate: not conclusive.
inline constexpr double kConsistentMarginHz = 1000.0;
inline constexpr double kLowRateMarginShare = 0.10;
inline constexpr double kWellBelowMargins = 1.5;
inline constexpr double kDeepCliffDb = 20.0;
inline constexpr int kMinFramesJudged = 8;
inline constexpr long kMinSampleRateJudged = 16000;

SpectrumJudgement JudgeSpectrum(const SpectrumAnalysis& analysis, double expectedCutoffHz);
