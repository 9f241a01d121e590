/*
 * Turns what a frame walk gathered into an IntegrityReport. The constructor attaches a collector
 * to the file, the caller then runs the walk, and Finish reads the collector's figures and goes
 * back to the file for the first frame, the tail and, when asked, the audio bytes. Each step of
 * Finish feeds later ones: the first frame decides what counts as audio, the tail decides where
 * the stream ends, and the resulting totals decide the music CRC's verdict. Findings go into the
 * report or into ProblemFacts, and both are handed to ListProblems at the end.
 */
#include "engine/integrity_scan.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/big_endian.h"
#include "engine/coded_bandwidth.h"
#include "engine/crc16.h"
#include "engine/encoder_estimate.h"
#include "engine/expected_cutoff.h"
#include "engine/frame_walk_collector.h"
#include "engine/id3_tag.h"
#include "engine/integrity_problems.h"
#include "engine/lame_tag.h"
#include "engine/mp3_file.h"

namespace {

// The music CRC reads the audio once more in blocks this large.
constexpr size_t kCrcBlock = size_t(1) << 20;

// The counting header a first frame may hold instead of audio.
struct CountingHeader {
    std::string name;     // "Xing", "Info", "VBRI"; empty: the frame is audio
    int64_t frames = -1;  // -1: not given
    int64_t bytes = -1;
};

// Xing/Info right after the side information; VBRI 32 bytes after the header.
CountingHeader ReadCountingHeader(const std::vector<uint8_t>& frame, const MpegHeader& h) {
    CountingHeader c;
    if (const std::optional<XingFields> xing = ReadXingFields(frame, h)) {
        c.name = xing->info ? "Info" : "Xing";
        if (xing->frames) c.frames = *xing->frames;
        if (xing->bytes) c.bytes = *xing->bytes;
        return c;
    }
    constexpr size_t kVbri = 36;
    // The mark sits 4 header bytes plus 32 into the frame. The last field read starts 14 bytes
    // after it and is 4 long, so at least 36 + 18 = 54 bytes are needed.
    if (frame.size() >= kVbri + 18 && std::memcmp(&frame[kVbri], "VBRI", 4) == 0) {
        c.name = "VBRI";
        c.bytes = BigEndian32(&frame[kVbri + 10]);
        c.frames = BigEndian32(&frame[kVbri + 14]);
    }
    return c;
}

// What the stream alone gives, the first frame included when it is audio.
struct StreamTotals {
    int64_t audioBytes = 0;
    double seconds = 0;
    int64_t lastEnd = 0;  // where the last frame ends as its header says
    int64_t lastPos = 0;
    int64_t streamBytes = 0;  // from the first frame's start to the last frame's end, in the file
};

StreamTotals Totals(const WalkFigures& walk, bool firstIsAudio, int64_t cutHeaderPos,
                    ExactFigures& exact) {
    StreamTotals t;
    const MpegHeader& h = walk.firstHeader;
    exact.audioFrames = walk.frames;
    t.seconds = walk.seconds;
    t.audioBytes = walk.frameBytes;
    // The walk's counts leave the first frame out, since only its content tells whether it is
    // audio or a counting header. A header frame adds no frame, time or audio bytes.
    if (firstIsAudio) {
        ++exact.audioFrames;
        if (h.sampleRate > 0) t.seconds += double(SamplesPerFrame(h)) / h.sampleRate;
        // A first frame cut by the end of the audio adds just the bytes present: 417 by its header
        // but 300 left adds 300.
        t.audioBytes += std::min<int64_t>(walk.firstLength, walk.audioEnd - walk.firstFramePos);
    }
    // With no later frame, the first one is also the last and its header gives the end.
    t.lastEnd = walk.lastFrameEnd >= 0 ? walk.lastFrameEnd : walk.firstFramePos + walk.firstLength;
    t.lastPos = walk.lastFramePos >= 0 ? walk.lastFramePos : walk.firstFramePos;
    // lastEnd is where the header says the frame ends and may lie past the audio, so it is clipped
    // here but kept whole in the totals. Finish needs the difference to count the missing bytes.
    t.streamBytes = std::min(t.lastEnd, walk.audioEnd) - walk.firstFramePos;
    // A cut header belongs to the stream's length but is no frame, so the frame count, time and
    // audio bytes stay as they are.
    if (cutHeaderPos >= 0) {
        t.lastPos = cutHeaderPos;
        t.streamBytes = walk.audioEnd - walk.firstFramePos;
    }
    exact.durationMs = t.seconds * 1000.0;
    // Bits per millisecond equal kbit/s: 16,000 bytes in 1,000 ms give 128.
    exact.bitrateKbps = exact.durationMs > 0 ? double(t.audioBytes) * 8.0 / exact.durationMs : 0;
    return t;
}

void CheckFirstFrameCrc(const std::vector<uint8_t>& first, const WalkFigures& walk,
                        FrameCrcFigures& crc) {
    crc.protectedFrames = walk.protectedFrames;
    crc.errors = walk.crcErrors;
    const MpegHeader& h = walk.firstHeader;
    const size_t side = SideInfoBytes(h);
    // A protection bit of 0 means that a CRC follows the header. The bytes needed are 4 of header,
    // 2 of CRC and the side information. The first frame is checked even when it holds a counting
    // header.
    if (h.protectionBit == 0 && h.layer == 3 && first.size() >= 6 + side) {
        ++crc.protectedFrames;
        const uint16_t stored = uint16_t((first[4] << 8) | first[5]);
        if (Layer3FrameCrc(first.data(), side) != stored) {
            ++crc.errors;
            crc.firstErrorOffsets.push_back(walk.firstFramePos);
        }
    }
    // The first frame's offset goes in before the walk's, which keeps file order. It takes one of
    // the kept places, so the walk's last offset may drop out.
    for (int64_t at : walk.crcErrorOffsets) {
        if (crc.firstErrorOffsets.size() < FrameWalkCollector::kOffsetsKept)
            crc.firstErrorOffsets.push_back(at);
    }
}

// Where the bytes after the leading tag stop being tags: more ID3v2 tags may follow the first.
int64_t AfterFurtherTags(CMp3File& file, int64_t from, int64_t before) {
    uint8_t head[10];
    while (from + 10 <= before) {
        file.Seek(from);
        if (file.Read(head, sizeof head) != sizeof head || std::memcmp(head, "ID3", 3) != 0) break;
        // The stored size leaves out the tag's own 10-byte header: a size of 1,000 at offset 0
        // puts the next tag at 1,010. The result may pass `before`, which the caller takes as no
        // junk.
        from += 10 + ID3v2SizeFromBytes(head + 6);
    }
    return from;
}

// CRC-16/ARC of `count` bytes from `from`; fewer when the file ends first. What the walk's
// running CRC already covers of them is not read again.
uint16_t MusicCrcOf(CMp3File& file, int64_t from, int64_t count) {
    uint16_t crc = 0;
    const int64_t next = file.ByteCrcNext();
    // A running CRC is usable only if it began at the same byte and has not gone past the range,
    // as bytes cannot be taken out again. With 5,000 bytes from 1,000 and the running CRC at
    // 4,000, the last 2,000 are left to read.
    if (file.ByteCrcStart() == from && next >= from && next <= from + count) {
        crc = file.ByteCrcValue();
        count -= next - from;
        from = next;
    }
    file.StopByteCrc();
    if (count <= 0) return crc;
    std::vector<uint8_t> block(size_t(std::min<int64_t>(count, int64_t(kCrcBlock))));
    file.Seek(from);
    while (count > 0) {
        const size_t want = size_t(std::min<int64_t>(count, int64_t(block.size())));
        const size_t got = file.Read(block.data(), want);
        if (got == 0) break;
        // The previous value seeds the next block, so the block size does not affect the result.
        crc = Crc16Arc(std::span<const uint8_t>(block.data(), got), crc);
        count -= int64_t(got);
    }
    return crc;
}

}  // namespace

struct CIntegrityScan::State {
    FrameWalkCollector collector;
};

CIntegrityScan::CIntegrityScan(CMp3File& file, const IntegrityOptions& options)
    : m_file(file), m_state(std::make_unique<State>()) {
    // Set before the walk, which can then keep the CRC as it reads. If it was not kept, MusicCrcOf
    // reads the whole span itself.
    m_state->collector.wantMusicCrc = options.checkMusicCrc;
    m_file.AttachCollector(&m_state->collector);
}

// Defined where State is complete, as unique_ptr needs. The collector is detached before the
// members are destroyed, so the file is not left pointing at a dead object; the file must outlive
// the scan.
CIntegrityScan::~CIntegrityScan() {
    m_file.AttachCollector(nullptr);
    m_file.StopByteCrc();
}

IntegrityReport CIntegrityScan::Finish(const Mp3Result& result, const Mp3Texts&,
                                       const IntegrityOptions& options) {
    IntegrityReport report;
    report.evidence = EncoderEvidence(result);
    const WalkFigures& walk = m_state->collector.Figures();
    // Without a first frame only the evidence is filled: the verdict's text and the problem list
    // stay empty.
    if (walk.firstFramePos < 0) return report;

    std::vector<uint8_t> first(size_t(walk.firstLength));
    m_file.Seek(walk.firstFramePos);
    // Shrunk to what was really read, so the header readers check their bounds against bytes that
    // exist.
    first.resize(m_file.Read(first.data(), first.size()));
    const MpegHeader& h = walk.firstHeader;
    const CountingHeader counting = ReadCountingHeader(first, h);
    const bool firstIsAudio = counting.name.empty();
    if (!firstIsAudio) report.lameTag = ReadLameTag(first, h);

    // 1-3 bytes left at the end: a header cut short when they start as one does.
    int64_t cutHeaderPos = -1;
    int64_t syncErrors = walk.syncErrors;
    report.firstSyncErrorOffsets = walk.syncErrorOffsets;
    if (walk.shortTailPos >= 0) {
        m_file.Seek(walk.shortTailPos);
        // Only the first byte is tested, 0xFF being how a frame's sync begins. Any other tail
        // counts as one more sync error.
        if (m_file.ReadByte() == 0xFF) {
            cutHeaderPos = walk.shortTailPos;
        } else {
            ++syncErrors;
            if (report.firstSyncErrorOffsets.size() < FrameWalkCollector::kOffsetsKept)
                report.firstSyncErrorOffsets.push_back(walk.shortTailPos);
        }
    }
    const StreamTotals totals = Totals(walk, firstIsAudio, cutHeaderPos, report.exact);
    CheckFirstFrameCrc(first, walk, report.frameCrc);

    ProblemFacts facts;
    if (report.lameTag) {
        const LameTag& tag = *report.lameTag;
        // With delay and padding both 0 the gapless figures stay empty instead of repeating the
        // full length.
        if (tag.encoderDelay != 0 || tag.encoderPadding != 0) {
            // A partial walk counts too few frames, so the header's count is preferred then, if it
            // gives one. For example, 1,000 frames of 1,152 samples less 576 and 1,200 leave
            // 1,150,224 samples, about 26,082 ms at 44.1 kHz.
            const int64_t frames = walk.allFramesRead || counting.frames < 0
                                       ? report.exact.audioFrames
                                       : counting.frames;
            const int64_t samples = std::max<int64_t>(
                0, frames * SamplesPerFrame(h) - tag.encoderDelay - tag.encoderPadding);
            report.exact.gaplessSamples = samples;
            if (h.sampleRate > 0) report.exact.gaplessDurationMs = samples * 1000.0 / h.sampleRate;
        }
        MusicCrcInput input;
        input.everyFrameRead = options.checkMusicCrc && walk.allFramesRead;
        input.infoFrameLength = walk.firstLength;
        input.streamBytes = totals.streamBytes;
        input.bytesPerSecond = totals.seconds > 0 ? totals.audioBytes / totals.seconds : 0;
        // Otherwise computedCrc stays 0, which JudgeMusicCrc does not look at when not every frame
        // was read.
        if (input.everyFrameRead) {
            const int64_t span = MusicCrcSpan(tag, walk.firstLength, totals.streamBytes);
            input.computedCrc = MusicCrcOf(m_file, walk.firstFramePos + walk.firstLength, span);
        }
        const MusicCrcVerdict verdict = JudgeMusicCrc(tag, input);
        report.musicCrc = verdict.state;
        report.musicCrcVerdict = verdict.text;
        const int64_t stored = tag.musicLength;
        facts.musicCrcBytes = std::llabs(totals.streamBytes - stored);
        facts.musicCrcSeconds =
            input.bytesPerSecond > 0 ? facts.musicCrcBytes / input.bytesPerSecond : 0;
        // Where to look: the end for missing bytes, the first lost sync for added ones (else
        // the end), the first audio byte for a change in place.
        const int64_t streamEnd = walk.firstFramePos + totals.streamBytes;
        facts.musicCrcOffset = walk.firstFramePos + walk.firstLength;
        if (verdict.state == MusicCrcState::Truncated) facts.musicCrcOffset = streamEnd;
        if (verdict.state == MusicCrcState::BytesAdded) {
            // Without a lost sync this is where the stored length ends: a tag frame at 2,000 with
            // 50,000 stored gives 52,000.
            facts.musicCrcOffset = walk.syncErrorOffsets.empty() ? walk.firstFramePos + stored
                                                                 : walk.syncErrorOffsets.front();
        }
    }

    facts.fileName = m_file.FileName();
    facts.layer = h.layer;
    facts.allFramesRead = walk.allFramesRead;
    facts.syncErrors = syncErrors;
    facts.freeFormat = walk.freeFormat;
    facts.firstAudioOffset = walk.firstFramePos;
    const int64_t tagsEnd = AfterFurtherTags(m_file, walk.audioStart, walk.firstFramePos);
    if (walk.firstFramePos > tagsEnd) {
        facts.junkBytes = walk.firstFramePos - tagsEnd;
        facts.junkOffset = tagsEnd;
    }
    // Both cases need a complete walk, as the last frame seen is otherwise not the file's last. At
    // most one is reported, the cut header first.
    if (walk.allFramesRead && cutHeaderPos >= 0) {
        facts.cutHeaderBytes = walk.audioEnd - cutHeaderPos;
        facts.lastFrameOffset = cutHeaderPos;
    } else if (walk.allFramesRead && totals.lastEnd > walk.audioEnd) {
        facts.truncatedBytes = totals.lastEnd - walk.audioEnd;
        facts.lastFrameOffset = totals.lastPos;
    }
    if (!firstIsAudio) {
        facts.headerName = counting.name;
        facts.headerFrames = counting.frames;
        facts.headerBytes = counting.bytes;
        facts.headerFrameOffset = walk.firstFramePos;
        if (counting.frames >= 0 && h.sampleRate > 0)
            facts.headerSeconds = double(counting.frames) * SamplesPerFrame(h) / h.sampleRate;
        facts.streamBytes = totals.streamBytes;
    }
    const CodedBandwidth bandwidth = EstimateCodedBandwidth(walk.longBigValues, h.sampleRate);
    report.codedBandwidthHz = bandwidth.hz;
    report.codedBandwidthGranules = bandwidth.granules;
    CodedBandwidthSettings settings;
    settings.vbr = result.vbr != 0;
    settings.bitrateKbps = result.avgBitrate;
    if (report.lameTag) {
        settings.vbrMethod = report.lameTag->vbrMethod;
        settings.presetCode = report.lameTag->presetCode;
    }
    if (h.layer == 3 && CodedBandwidthJudged(settings)) {
        const int lowpassHz = report.lameTag ? report.lameTag->lowpassHz : 0;
        facts.codedBandwidthExpectedHz =
            ExpectedCutoffHz(result.avgBitrate, h.sampleRate, lowpassHz);
    }
    // Must stay last: what is filled in the report or the facts after this call cannot show up as
    // a problem.
    report.problems = ListProblems(report, facts);
    return report;
}
