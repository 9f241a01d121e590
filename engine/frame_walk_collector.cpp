/*
 * Gathers totals, CRC failures and lost-sync positions while a caller steps through the frames of
 * an MPEG audio stream. Start clears all figures, then OnFrame and OnRejected are called in stream
 * order, and End closes the walk. A rejected frame that may still be audio waits in m_pending
 * until the next of these calls settles it as a counted frame or a sync error.
 */
#include "engine/frame_walk_collector.h"

#include "engine/crc16.h"

namespace {

// The callers' error counters go on past this limit, so a ninth error is counted but its position
// is dropped.
void Keep(std::vector<int64_t>& offsets, int64_t pos) {
    if (offsets.size() < FrameWalkCollector::kOffsetsKept) offsets.push_back(pos);
}

}  // namespace

size_t SideInfoBytes(const MpegHeader& h) {
    return h.id == 1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
}

int SamplesPerFrame(const MpegHeader& header) {
    if (header.layer == 1) return 384;
    if (header.layer == 2 || header.id == 1) return 1152;
    return 576;
}

void FrameWalkCollector::Start(int64_t firstPos, const MpegHeader& first, int firstLength,
                               int64_t audioStart, int64_t audioEnd) {
    m_figures = WalkFigures{};
    m_pending = Pending{};
    SampleBandwidthOver(1);
    m_figures.firstFramePos = firstPos;
    m_figures.firstHeader = first;
    m_figures.firstLength = firstLength;
    m_figures.audioStart = audioStart;
    m_figures.audioEnd = audioEnd;
    m_figures.maxFrameLength = firstLength;
}

void FrameWalkCollector::AddLength(const MpegHeader& header, int64_t pos, int length) {
    ++m_figures.frames;
    const int64_t end = pos + length;
    // A frame cut by the end of the audio adds only the bytes present: at 900 with length 417 and
    // audioEnd 1000 it adds 100, while lastFrameEnd becomes 1317.
    m_figures.frameBytes += (end <= m_figures.audioEnd ? end : m_figures.audioEnd) - pos;
    if (header.sampleRate > 0)
        m_figures.seconds += double(SamplesPerFrame(header)) / header.sampleRate;
    m_figures.lastFramePos = pos;
    m_figures.lastFrameEnd = end;
    if (length > m_figures.maxFrameLength) m_figures.maxFrameLength = length;
}

void FrameWalkCollector::OnFrame(int64_t pos, uint32_t word, const MpegHeader& header, int length,
                                 const uint8_t* afterHeader) {
    if (m_pending.pos >= 0) {
        // Settled before the new frame is added, so that lastFramePos and lastFrameEnd finish on
        // the later frame.
        if (m_pending.pos + m_pending.length == pos) {
            AddLength(m_pending.header, m_pending.pos, m_pending.length);
        } else {
            ++m_figures.syncErrors;
            Keep(m_figures.syncErrorOffsets, m_pending.pos);
        }
        m_pending.pos = -1;
    }
    AddLength(header, pos, length);
    // Not an equality test: a resumed pending frame raises the count by two in one call and could
    // step over the sampled number.
    if (m_figures.frames >= m_nextBandwidthFrame && header.layer == 3) {
        m_nextBandwidthFrame = m_figures.frames + m_bandwidthStride;
        AddLongBigValues(header, afterHeader, m_figures.longBigValues);
    }
    if (header.protectionBit == 0 && header.layer == 3) {
        ++m_figures.protectedFrames;
        const uint16_t stored = uint16_t((afterHeader[0] << 8) | afterHeader[1]);
        // The CRC runs over the last two header bytes, then the side information, skipping the
        // stored CRC between them; afterHeader must therefore hold up to 34 bytes.
        const uint8_t headerEnd[2] = {uint8_t(word >> 8), uint8_t(word)};
        const uint16_t crc = Crc16Mpeg(
            std::span<const uint8_t>(afterHeader + 2, SideInfoBytes(header)), Crc16Mpeg(headerEnd));
        if (crc != stored) {
            ++m_figures.crcErrors;
            Keep(m_figures.crcErrorOffsets, pos);
        }
    }
}

void FrameWalkCollector::OnRejected(int64_t pos, uint32_t word) {
    if (m_pending.pos >= 0) {
        ++m_figures.syncErrors;
        Keep(m_figures.syncErrorOffsets, m_pending.pos);
        m_pending.pos = -1;
    }
    // The word reads all ones past the end: the bytes themselves tell later what this was.
    if (pos + 4 > m_figures.audioEnd) {
        m_figures.shortTailPos = pos;
        return;
    }
    MpegHeader h;
    const int length = DecodeHeader(word, h);
    // A free-format header sets this flag and still goes on to count as a sync error below.
    if (length > 0 && h.bitrateIndex == 0) m_figures.freeFormat = true;
    // A whole header of the stream's layer is rejected only when the sample rate or channel
    // count moved: the walk skips the first frame after the move, which is audio all the same
    // when the chain goes on from its end.
    if (length > 0 && h.bitrateIndex != 0 && h.layer == m_figures.firstHeader.layer) {
        m_pending = Pending{pos, length, h};
        return;
    }
    ++m_figures.syncErrors;
    Keep(m_figures.syncErrorOffsets, pos);
}

void FrameWalkCollector::End(bool allFramesRead) {
    // No accepted frame followed to confirm the chain, so the waiting one becomes a sync error.
    if (m_pending.pos >= 0) {
        ++m_figures.syncErrors;
        Keep(m_figures.syncErrorOffsets, m_pending.pos);
        m_pending.pos = -1;
    }
    m_figures.allFramesRead = allFramesRead;
}
