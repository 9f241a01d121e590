/*
 * Turns a measured cliff and an expected cut-off into a verdict with a confidence and readable
 * reasons. JudgeSpectrum first turns away analyses that cannot support a judgement, then compares
 * the gap between the two frequencies with a margin. Every path leaves at least one reason.
 */
#include "spectrum/cutoff_verdict.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string Khz(double hz) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f kHz", hz / 1000.0);
    return text;
}

}  // namespace

const char* VerdictName(SpectrumVerdict verdict) {
    switch (verdict) {
        case SpectrumVerdict::Consistent:
            return "consistent";
        case SpectrumVerdict::LossySource:
            return "lossy-source";
        case SpectrumVerdict::Inconclusive:
            break;
    }
    // Also reached by a value outside the enumerators.
    return "inconclusive";
}

SpectrumJudgement JudgeSpectrum(const SpectrumAnalysis& analysis, double expectedCutoffHz) {
    SpectrumJudgement judgement;
    judgement.expectedCutoffHz = expectedCutoffHz;
    // Verdict and confidence keep their initial values, Inconclusive and 0; only the reason is
    // added.
    auto inconclusive = [&](std::string reason) {
        judgement.reasons.push_back(std::move(reason));
        return judgement;
    };
    if (!analysis.decoded) return inconclusive("not decoded: " + analysis.error);
    if (analysis.sampleRate < kMinSampleRateJudged)
        return inconclusive("the sample rate leaves too narrow a band to judge");
    if (analysis.framesAnalysed < kMinFramesJudged)
        return inconclusive("too little sound to measure");
    // The negated comparison also turns away NaN.
    if (!analysis.cliff.found || !(expectedCutoffHz > 0.0)) return inconclusive("no cut-off found");

    const SpectrumCliff& cliff = analysis.cliff;
    // At 22050 Hz with 8000 Hz expected, the margin is 800 Hz.
    const double margin =
        analysis.sampleRate >= 32000 ? kConsistentMarginHz : kLowRateMarginShare * expectedCutoffHz;
    const double gap =
        expectedCutoffHz - cliff.cutoffHz;  // > 0: the cut-off is below the expected one
    char depth[48];
    std::snprintf(depth, sizeof depth, "a cliff of %.0f dB", cliff.depthDb);
    const std::string measured = "cut-off " + Khz(cliff.cutoffHz) + ", " + depth;
    const std::string expected = "expected " + Khz(expectedCutoffHz);

    if (std::fabs(gap) <= margin) {
        judgement.verdict = SpectrumVerdict::Consistent;
        // Deeper and closer cliffs score higher, with a floor of 0.1: 20 dB deep and 500 Hz off
        // with a 1000 Hz margin gives 0.5 * 0.75 = 0.375.
        judgement.confidence = std::max(0.1, std::min(1.0, cliff.depthDb / (2 * kDeepCliffDb)) *
                                                 (1.0 - 0.5 * std::fabs(gap) / margin));
        judgement.reasons.push_back(measured + ", near the " + expected);
        return judgement;
    }
    if (gap >= kWellBelowMargins * margin && cliff.depthDb >= kDeepCliffDb) {
        judgement.verdict = SpectrumVerdict::LossySource;
        judgement.sourceKbps = SourceKbpsForCutoff(cliff.cutoffHz);
        const double wellBelow = kWellBelowMargins * margin;
        // Starts at 0.5 on both thresholds; depth and gap each add up to 0.25, reached at twice
        // their threshold. With a 1000 Hz margin, 30 dB and a 4000 Hz gap give 0.5 + 0.125 + 0.25
        // = 0.875.
        judgement.confidence = 0.5 +
                               0.25 * std::min(1.0, (cliff.depthDb - kDeepCliffDb) / kDeepCliffDb) +
                               0.25 * std::min(1.0, (gap - wellBelow) / wellBelow);
        judgement.reasons.push_back(measured + ", well below the " + expected);
        judgement.reasons.push_back("the cut-off of an encode at about " +
                                    std::to_string(*judgement.sourceKbps) + " kbit/s");
        return judgement;
    }
    // Either the gap lies between 1 and 1.5 margins, or it is wide but the cliff is too shallow.
    if (gap > 0)
        return inconclusive(measured + ", below the " + expected +
                            " but not clearly a lossy source's");
    return inconclusive(measured + ", above the " + expected);
}
