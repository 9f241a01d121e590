#include "engine/integrity_scan.h"

#include <cstring>
#include <vector>

#include "engine/big_endian.h"
#include "engine/encoder_estimate.h"
#include "engine/frame_walk_collector.h"
#include "engine/integrity_problems.h"
#include "engine/mp3_file.h"

namespace {

// The counting header a first frame may hold instead of audio.
struct CountingHeader {
    std::string name;     // "Xing", "Info", "VBRI"; empty: the frame is audio
    int64_t frames = -1;  // -1: not given
    int64_t bytes = -1;
};

// The Xing/Info mark right after the side information, the VBRI mark 32 bytes after the
// header; a set protection bit moves neither.
CountingHeader ReadCountingHeader(const std::vector<uint8_t>& frame, const MpegHeader& h) {
    CountingHeader c;
    const size_t side = h.id == 1 ? (h.channels == 1 ? 21 : 36) : (h.channels == 1 ? 13 : 21);
    if (frame.size() >= side + 8 &&
        (std::memcmp(&frame[side], "Xing", 4) == 0 || std::memcmp(&frame[side], "Info", 4) == 0)) {
        c.name.assign(reinterpret_cast<const char*>(&frame[side]), 4);
        const uint32_t flags = BigEndian32(&frame[side + 4]);
        size_t at = side + 8;
        if ((flags & 1) && frame.size() >= at + 4) {
            c.frames = BigEndian32(&frame[at]);
            at += 4;
        }
        if ((flags & 2) && frame.size() >= at + 4) c.bytes = BigEndian32(&frame[at]);
        return c;
    }
    if (frame.size() >= 36 + 18 && std::memcmp(&frame[36], "VBRI", 4) == 0) {
        c.name = "VBRI";
        c.bytes = BigEndian32(&frame[36 + 10]);
        c.frames = BigEndian32(&frame[36 + 14]);
    }
    return c;
}

}  // namespace

struct CIntegrityScan::State {
    FrameWalkCollector collector;
};

CIntegrityScan::CIntegrityScan(CMp3File& file) : m_file(file), m_state(std::make_unique<State>()) {
    m_file.AttachCollector(&m_state->collector);
}

CIntegrityScan::~CIntegrityScan() { m_file.AttachCollector(nullptr); }

IntegrityReport CIntegrityScan::Finish(const Mp3Result& result, const Mp3Texts&,
                                       const IntegrityOptions&) {
    IntegrityReport report;
    report.evidence = EncoderEvidence(result);
    const WalkFigures& walk = m_state->collector.Figures();
    if (walk.firstFramePos < 0) return report;

    std::vector<uint8_t> first(size_t(walk.firstLength));
    m_file.Seek(walk.firstFramePos);
    first.resize(m_file.Read(first.data(), first.size()));
    const CountingHeader counting = ReadCountingHeader(first, walk.firstHeader);

    ExactFigures& exact = report.exact;
    FrameCrcFigures& crc = report.frameCrc;
    exact.audioFrames = walk.frames;
    double seconds = walk.seconds;
    int64_t audioBytes = walk.frameBytes;
    crc.protectedFrames = walk.protectedFrames;
    crc.errors = walk.crcErrors;
    const MpegHeader& h = walk.firstHeader;
    const bool firstIsAudio = counting.name.empty();
    if (h.protectionBit == 0 && h.layer == 3 && first.size() >= 6) {
        const size_t side = h.id == 1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
        if (first.size() >= 6 + side) {
            ++crc.protectedFrames;
            const uint16_t stored = uint16_t((first[4] << 8) | first[5]);
            // lame writes no valid CRC into its tag frame; only an audio frame is judged.
            if (firstIsAudio &&
                Layer3FrameCrc(BigEndian32(first.data()), &first[6], side) != stored) {
                ++crc.errors;
                crc.firstErrorOffsets.push_back(walk.firstFramePos);
            }
        }
    }
    for (int64_t at : walk.crcErrorOffsets) {
        if (crc.firstErrorOffsets.size() < FrameWalkCollector::kOffsetsKept)
            crc.firstErrorOffsets.push_back(at);
    }
    if (firstIsAudio) {
        ++exact.audioFrames;
        if (h.sampleRate > 0) seconds += double(SamplesPerFrame(h)) / h.sampleRate;
        audioBytes += std::min<int64_t>(walk.firstLength, walk.audioEnd - walk.firstFramePos);
    }
    exact.durationMs = seconds * 1000.0;
    exact.bitrateKbps = exact.durationMs > 0 ? double(audioBytes) * 8.0 / exact.durationMs : 0.0;
    report.firstSyncErrorOffsets = walk.syncErrorOffsets;

    ProblemFacts facts;
    facts.fileName = m_file.FileName();
    facts.layer = h.layer;
    facts.allFramesRead = walk.allFramesRead;
    facts.syncErrors = walk.syncErrors;
    facts.freeFormat = walk.freeFormat;
    facts.firstAudioOffset = walk.firstFramePos;
    if (walk.firstFramePos > walk.audioStart) {
        facts.junkBytes = walk.firstFramePos - walk.audioStart;
        facts.junkOffset = walk.audioStart;
    }
    const int64_t lastEnd =
        walk.lastFrameEnd >= 0 ? walk.lastFrameEnd : walk.firstFramePos + walk.firstLength;
    const int64_t lastPos = walk.lastFramePos >= 0 ? walk.lastFramePos : walk.firstFramePos;
    if (walk.allFramesRead && lastEnd > walk.audioEnd) {
        facts.truncatedBytes = lastEnd - walk.audioEnd;
        facts.lastFrameOffset = lastPos;
    }
    if (!firstIsAudio) {
        facts.headerName = counting.name;
        facts.headerFrames = counting.frames;
        facts.headerBytes = counting.bytes;
        facts.headerFrameOffset = walk.firstFramePos;
        if (counting.frames >= 0 && h.sampleRate > 0)
            facts.headerSeconds = double(counting.frames) * SamplesPerFrame(h) / h.sampleRate;
        facts.streamBytes = std::min(lastEnd, walk.audioEnd) - walk.firstFramePos;
    }
    report.problems = ListProblems(report, facts);
    return report;
}
