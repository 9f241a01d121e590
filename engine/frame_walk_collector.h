#pragma once
// What the frame walk hands on, frame by frame, to an integrity scan attached to the file: the
// frame CRCs of protected frames, exact lengths at each frame's own sample rate, where the
// stream was lost, and the stream's oddities. A plain class with inline counters: the walk
// calls it only when one is attached, so a scan without a report pays one test per frame.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/coded_bandwidth.h"
#include "engine/mpeg_header.h"

struct WalkFigures {
    int64_t firstFramePos = -1;  // the first frame (tag or audio); the walk does not count it
    MpegHeader firstHeader;
    int firstLength = 0;
    int64_t audioStart = 0;  // after a leading ID3v2 tag
    int64_t audioEnd = 0;    // the ID3v1 tag's start, else the file's size

    int64_t frames = 0;         // frames accepted after the first, frames resumed in chain too
    int64_t frameBytes = 0;     // their bytes that lie inside the audio
    double seconds = 0;         // their length, each frame at its own sample rate
    int64_t lastFrameEnd = -1;  // end of the last accepted frame as its header says
    int64_t lastFramePos = -1;
    int maxFrameLength = 0;

    int64_t protectedFrames = 0;  // Layer III frames with a CRC, checked
    int64_t crcErrors = 0;
    std::vector<int64_t> crcErrorOffsets;  // the first few

    int64_t syncErrors = 0;
    std::vector<int64_t> syncErrorOffsets;  // the first few
    bool freeFormat = false;                // a free-format header came up in the stream
    // A rejection with fewer than four bytes left: a last frame cut inside its header when
    // they start with 0xFF, else a sync error; counted in neither yet.
    int64_t shortTailPos = -1;
    bool allFramesRead = false;
    CodedBandwidthHistogram longBigValues;  // of a sample of the accepted Layer III frames
};

class FrameWalkCollector {
public:
    static constexpr size_t kOffsetsKept = 8;
    // Keep a CRC of the audio as the walk reads it (the music CRC's bytes, from the tag frame's
    // end to its music length), so that checking it costs no second read.
    bool wantMusicCrc = false;

    // A walk starts: forgets what an earlier walk over the same file gathered.
    void Start(int64_t firstPos, const MpegHeader& first, int firstLength, int64_t audioStart,
               int64_t audioEnd);
    // An accepted frame at `pos`; `afterHeader` holds the CRC (when protected) and the side
    // information.
    void OnFrame(int64_t pos, uint32_t word, const MpegHeader& header, int length,
                 const uint8_t* afterHeader);
    // A frame rejected at `pos` with the header word read there (ones past the file's end).
    void OnRejected(int64_t pos, uint32_t word);
    void End(bool allFramesRead);
    // The coded bandwidth's sample: one frame in every (expected frames / kSampledFrames).
    void SampleBandwidthOver(int64_t expectedFrames) {
        m_bandwidthStride = expectedFrames > kSampledFrames ? expectedFrames / kSampledFrames : 1;
        m_nextBandwidthFrame = m_figures.frames + 1;
    }

    const WalkFigures& Figures() const { return m_figures; }

private:
    void AddLength(const MpegHeader& header, int64_t pos, int length);

    WalkFigures m_figures;
    int64_t m_bandwidthStride = 1;
    int64_t m_nextBandwidthFrame = 1;  // the count of frames at the next one sampled
    // A frame rejected only because the sample rate or channel count moved: still audio when
    // the next accepted frame starts right at its end.
    struct Pending {
        int64_t pos = -1;
        int length = 0;
        MpegHeader header;
    } m_pending;
};

// Adds the big_values of a Layer III frame's granules to the histogram, the long-block ones
// counted; `afterHeader` as OnFrame gets it (in frame_walk.cpp, beside the walk's own reading
// of the side information).
void AddLongBigValues(const MpegHeader& header, const uint8_t* afterHeader,
                      CodedBandwidthHistogram& histogram);

// Bytes of Layer III side information: 32 or 17 for MPEG-1, 17 or 9 for MPEG-2/2.5.
size_t SideInfoBytes(const MpegHeader& header);

// Samples per frame of a header: 384 for Layer I, 1152 for Layer II and MPEG-1 Layer III,
// 576 for MPEG-2/2.5 Layer III.
int SamplesPerFrame(const MpegHeader& header);
