#pragma once
// The highest frequency a Layer III stream codes, read from its side information alone: each
// long-block granule's big_values says how many spectral lines (two per value pair) carry more
// than the smallest amplitudes. A high percentile of that over the file tracks the encoder's
// low-pass where every band is coded (CBR of 256 kbit/s and more, V0), so a figure well below
// the cut-off those settings lead to expect marks a likely up-transcode. A suspect only: a
// band-limited master looks the same.

#include <array>
#include <cstdint>
#include <optional>

// big_values of the walk's long-block granules, one count per value: memory stays the same
// whatever the file's length.
class CodedBandwidthHistogram {
public:
    static constexpr unsigned kMaxBigValues = 288;  // 576 lines; larger values are damaged

    void Add(unsigned bigValues) {
        if (bigValues <= kMaxBigValues) ++m_counts[bigValues];
    }
    void Clear() { m_counts.fill(0); }
    std::int64_t Granules() const;
    // The smallest big_values that at least `share` of the granules stay at or below.
    unsigned Percentile(double share) const;

private:
    std::array<std::uint32_t, kMaxBigValues + 1> m_counts{};
};

// Chosen before any file was measured:
// - the share of granules the estimate covers: a twentieth may reach higher (transients, a
//   stray frame) without moving it, while quiet passages and a narrow side channel below it
//   do not pull it down;
// - fewer long granules than kMinGranulesJudged (about 1.3 s of a stereo MPEG-1 stream) are
//   too few to judge;
// - a suspect lies more than kSuspectBelowHz under the expected cut-off: beyond the margin
//   within which the spectrum calls a cut-off consistent, while the up-transcodes it is meant
//   for lie 1.5 kHz and more below;
// - only streams of kMinSuspectKbps and more (CBR) or V0 (VBR) are judged: below, the encoder
//   leaves the last scale-factor band uncoded and the figure stops near 16 kHz.
inline constexpr double kCodedBandwidthShare = 0.95;
inline constexpr std::int64_t kMinGranulesJudged = 200;
inline constexpr double kSuspectBelowHz = 1000.0;
inline constexpr int kMinSuspectKbps = 256;
inline constexpr int kV0PresetCode = 500;  // the LAME tag's preset field for V0

struct CodedBandwidth {
    std::optional<double> hz;  // none without a long granule
    std::int64_t granules = 0;
};

// 2 x big_values x (sample rate / 2) / 576 Hz at the histogram's percentile.
CodedBandwidth EstimateCodedBandwidth(const CodedBandwidthHistogram& histogram, int sampleRate);

// What decides whether the stream's settings let the figure be judged.
struct CodedBandwidthSettings {
    bool vbr = false;     // more than one bitrate among the frames
    int bitrateKbps = 0;  // average
    int vbrMethod = 0;    // the LAME tag's, 0 without one
    int presetCode = 0;   // the LAME tag's preset field
};

bool CodedBandwidthJudged(const CodedBandwidthSettings& settings);

// A coded bandwidth well below the expected cut-off, on enough granules.
bool CodedBandwidthSuspect(const CodedBandwidth& bandwidth, double expectedCutoffHz);
