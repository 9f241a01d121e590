/*
 * Reduces the per-lane counts to a granule total and a percentile, that to a frequency and that to
 * a verdict, which ignores the encoder settings: CodedBandwidthJudged answers for those
 * separately.
 */
#include "engine/coded_bandwidth.h"

#include <cmath>

void CodedBandwidthHistogram::Clear() {
    for (auto& lane : m_counts) lane.fill(0);
}

std::int64_t CodedBandwidthHistogram::CountOf(unsigned bigValues) const {
    std::int64_t n = 0;
    for (const auto& lane : m_counts) n += lane[bigValues];
    return n;
}

std::int64_t CodedBandwidthHistogram::Granules() const {
    std::int64_t total = 0;
    // Stops before the last count of each lane, where Add puts the granules it discards.
    for (unsigned v = 0; v <= kMaxBigValues; ++v) total += CountOf(v);
    return total;
}

unsigned CodedBandwidthHistogram::Percentile(double share) const {
    const std::int64_t total = Granules();
    const double wanted = std::ceil(share * double(total));
    std::int64_t seen = 0;
    for (unsigned v = 0; v <= kMaxBigValues; ++v) {
        seen += CountOf(v);
        // An empty histogram wants 0 granules: without the seen > 0 test it would return 0 here
        // instead of kMaxBigValues.
        if (seen > 0 && double(seen) >= wanted) return v;
    }
    return kMaxBigValues;
}

CodedBandwidth EstimateCodedBandwidth(const CodedBandwidthHistogram& histogram, int sampleRate) {
    CodedBandwidth b;
    b.granules = histogram.Granules();
    // A percentile of 200 at 44100 Hz gives 2 x 200 x 22050 / 576 = 15312.5 Hz.
    if (b.granules > 0 && sampleRate > 0)
        b.hz = 2.0 * histogram.Percentile(kCodedBandwidthShare) * (sampleRate / 2.0) / 576.0;
    return b;
}

bool CodedBandwidthJudged(const CodedBandwidthSettings& s) {
    // 3 to 6 are the LAME tag's VBR methods.
    if (s.vbr) return s.vbrMethod >= 3 && s.vbrMethod <= 6 && s.presetCode == kV0PresetCode;
    return s.bitrateKbps >= kMinSuspectKbps;
}

bool CodedBandwidthSuspect(const CodedBandwidth& b, double expectedCutoffHz) {
    return b.hz && b.granules >= kMinGranulesJudged && expectedCutoffHz > 0 &&
           *b.hz < expectedCutoffHz - kSuspectBelowHz;
}
