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
    // One set of counts per granule of a frame: a frame's granules mostly land on the same
    // value, and increments of one counter one after the other would wait on each other.
    static constexpr unsigned kLanes = 4;

    // Granule `lane` (0-3) of a frame: its big_values, not counted unless `counted`. Without a
    // branch: the walk calls it for every granule, and damaged or switched ones come in no
    // order a predictor could learn.
    void Add(unsigned lane, unsigned bigValues, bool counted = true) {
        const unsigned kept = unsigned(counted) & unsigned(bigValues <= kMaxBigValues);
        const unsigned all = 0u - kept;  // every bit set when kept
        ++m_counts[lane & (kLanes - 1)][(bigValues & all) | ((kMaxBigValues + 1) & ~all)];
    }
    void Clear();
    std::int64_t Granules() const;
    // The smallest big_values that at least `share` of the granules stay at or below.
    unsigned Percentile(double share) const;

private:
    std::int64_t CountOf(unsigned bigValues) const;

    // The last count of each lane: granules not counted.
    std::array<std::array<std::uint32_t, kMaxBigValues + 2>, kLanes> m_counts{};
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
// Frames whose granules are counted, spread evenly over the walk: the 95th percentile of some
// 2,000 granules is as good as that of all, and a long file's walk pays for a few of its frames
// only (counting every granule adds about a fifth to the work of a full scan's own code).
inline constexpr std::int64_t kSampledFrames = 512;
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
