// The scan: the frame walk and the statistics derived from it.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/log.h"
#include "engine/mp3_file.h"
#include "engine/scan_error.h"

namespace {

// Four granule counts a frame can add must stay inside the record's 32-bit counters;
// no real stream comes near this many frames (it would be a file of more than 12 GB).
constexpr int32_t kMaxFrames = std::numeric_limits<int32_t>::max() / 4;

int32_t TruncateToInt(double x) {
    if (!(x == x)) return 0;  // NaN
    if (x >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (x <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(x);
}

void CopyStreamTag(Mp3Result& result, const std::string& tag) {
    // The buffer holds 255 bytes and the terminator; never cut a UTF-8 sequence in two.
    size_t n = std::min(tag.size(), sizeof result.streamTag - 1);
    while (n > 0 && n < tag.size() && (uint8_t(tag[n]) & 0xC0) == 0x80) --n;
    std::memcpy(result.streamTag, tag.data(), n);
    result.streamTag[n] = '\0';
}

}  // namespace

int CMp3File::ProcessFrames(Mp3Result& result, int limit, sink* progress) {
    if (!m_source) return 0;

    Seek(0);
    CopyStreamTag(result, FindEncoderString());
    result.lastFrameWhole = FindLastFrame(result.tailBytes) == 1 ? 1 : 0;

    Seek(0);
    result.allFramesRead = 0;
    result.fileSize = m_fileSize;
    m_bitAccu = 0;
    m_bitCount = 0;
    if (m_fileSize == 0) return 0;

    m_id3v1Pos = GetID3v1Pos();
    result.cueSheet = m_tag.FindCueSheet(nullptr) >= 0 ? 1 : 0;
    result.xingFound = FindXingHeader(result.xing) ? 1 : 0;

    // Look behind a leading tag first: a large cover picture would push the first frame
    // beyond the part of the block that holds candidates.
    Seek(m_audioStart);
    int found = FindSync(kSyncChain);
    if (found < 0 && m_audioStart > 0) {
        Seek(0);
        found = FindSync(kSyncChain);
    }
    if (found < 0) throw Mp3Error(kNoHeaderText);

    const int64_t firstPos = Tell();
    MpegHeader first;
    const int firstLength = DecodeHeader(ReadHeaderWord(), first);
    if (firstLength == 0) throw Mp3Error(kFirstHeaderInvalidText);
    SetStreamInfo(result, first);

    std::memset(result.bitrateHist, 0, sizeof result.bitrateHist);
    result.longGranules = result.shortGranules = result.mixedGranules = 0;
    std::memset(result.modeExtCount, 0, sizeof result.modeExtCount);
    result.frames = 0;
    result.syncErrors = 0;
    result.scalefacScale = 0;
    result.maxReservoir = 0;
    result.padding = 0;
    result.scfsi = 0;

    // The first frame only supplies the stream values: it is neither parsed nor counted.
    int64_t next = firstPos + firstLength;
    bool syncError = false;
    for (;;) {
        if (syncError) {
            if (g_bLogging) WriteLog("Sync Error: " + m_fileName);
            ++result.syncErrors;
            if (FindSync(kSyncChain) < 0) break;
            syncError = false;
            // The next-frame position stays that of the frame that failed.
        } else {
            Seek(next);
        }
        if (next == m_id3v1Pos) break;
        if (AtStreamEnd(next)) break;

        const int64_t after = ParseFrame(result);
        if (after < 0) {
            syncError = true;
        } else {
            next = after;
        }
        ++result.frames;
        if (progress && result.frames % kProgressInterval == 0) {
            if (!Finish(result, progress)) return 0;
        }
        if (limit != -1 && result.frames >= limit) break;
        if (result.frames >= kMaxFrames) break;
    }
    if (limit == -1 || result.frames < limit) result.allFramesRead = 1;
    return Finish(result, progress) ? 1 : 0;
}

bool CMp3File::SetStreamInfo(Mp3Result& result, const MpegHeader& header) {
    result.mode = header.mode;
    result.channels = header.channels;
    result.lsf = 1 - header.id;
    result.layer = header.layer;
    result.sampleRate = header.sampleRate;
    if (header.bitrateIndex == 0) throw Mp3Error(kFreeFormatText);
    result.copyright = header.copyright;
    result.original = header.original;
    result.emphasis = header.emphasis;
    return true;
}

namespace {

// Four bytes big-endian.
uint32_t Word(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// `count` bits (1 to 24) from bit `bit` on, most significant first; reads the four bytes
// around them.
uint32_t BitsAt(const uint8_t* p, unsigned bit, int count) {
    return (Word(p + (bit >> 3)) << (bit & 7)) >> (32 - count);
}

// A header and the largest side information (CRC and 32 bytes), and the look-ahead of the
// four-byte loads that read its last fields.
constexpr size_t kFrameHead = 4 + 2 + 32 + 4;

}  // namespace

int64_t CMp3File::ParseFrame(Mp3Result& result) {
    const int64_t pos = Tell();
    // Straight from the read buffer when the frame's start is there (nearly always); near
    // the end of the file through the byte reads, which give zero bits past the end.
    const uint8_t* p = Buffered(pos, pos + int64_t(kFrameHead));
    const uint32_t word = p ? Word(p) : ReadHeaderWord();
    if (p) m_pos = pos + 4;
    MpegHeader h;
    const int length = DecodeHeader(word, h);
    if (length == 0) return -1;
    if (CheckFrameReason(result, h) != nullptr) return -1;

    const size_t crcBytes = h.protectionBit == 0 ? 2 : 0;
    const size_t sideBytes = h.id == 1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
    m_bitCount = 0;
    if (p) {
        m_pos += int64_t(crcBytes + sideBytes);
        ReadSideInfo(result, h, p + 4);
    } else {
        uint8_t bytes[kFrameHead] = {};
        Read(bytes, crcBytes + sideBytes);
        ReadSideInfo(result, h, bytes);
    }
    ++result.bitrateHist[h.bitrateIndex];
    if (h.mode == 1) {
        ++result.modeExtCount[h.modeExtension];
    } else {
        ++result.modeExtCount[0];
    }
    return pos + length;
}

void CMp3File::ReadSideInfo(Mp3Result& result, const MpegHeader& h, const uint8_t* bytes) {
    // The side information from the byte after the header, laid out as the bit reader would
    // return it. Both forms of a granule's window fields take 22 bits, so every field sits
    // at a fixed place: MPEG-1 granules take 59 bits (window_switching_flag at 33,
    // scalefac_scale at 57), MPEG-2/2.5 granules 63 (at 38 and 61).
    const bool mpeg1 = h.id == 1;
    const bool mono = h.channels == 1;
    unsigned bit = h.protectionBit == 0 ? 16 : 0;  // CRC, not verified
    if (h.padding) result.padding = 1;

    const int mainDataBegin = int(BitsAt(bytes, bit, mpeg1 ? 9 : 8));
    if (mainDataBegin > result.maxReservoir) result.maxReservoir = mainDataBegin;
    bit += mpeg1 ? 9 : 8;
    bit += mpeg1 ? (mono ? 5 : 3) : (mono ? 1 : 2);  // private bits

    if (mpeg1) {
        if (BitsAt(bytes, bit, 4 * h.channels) != 0) result.scfsi = 1;
        bit += unsigned(4 * h.channels);
    }

    const unsigned granuleBits = mpeg1 ? 59 : 63;
    const unsigned windowAt = mpeg1 ? 33 : 38;
    const unsigned scaleAt = mpeg1 ? 57 : 61;
    const int granules = (mpeg1 ? 2 : 1) * h.channels;
    int shortCount = 0;
    int mixedCount = 0;
    int scaleCount = 0;
    for (int g = 0; g < granules; ++g, bit += granuleBits) {
        // window_switching_flag, block_type and mixed_block_flag: 1 10 0 is a short block,
        // 1 10 1 a mixed one, anything else long.
        const uint32_t window = BitsAt(bytes, bit + windowAt, 4);
        shortCount += window == 0b1100;
        mixedCount += window == 0b1101;
        scaleCount += int(BitsAt(bytes, bit + scaleAt, 1));
    }
    result.shortGranules += shortCount;
    result.mixedGranules += mixedCount;
    result.longGranules += granules - shortCount - mixedCount;
    result.scalefacScale += scaleCount;
}

int64_t CMp3File::AudioBytes(const Mp3Result& result) const {
    // Without a leading tag the whole file counts, trailing tag included.
    if (m_audioStart <= 0) return result.fileSize;
    int64_t bytes = result.fileSize - m_audioStart;
    if (m_id3v1Pos >= m_audioStart) bytes -= 128;
    return bytes;
}

double CMp3File::AverageBitrate(const Mp3Result& result) const {
    if (result.xingFound && result.sampleRate > 0) {
        const int64_t samplesPerFrame = result.layer == 1 ? 384 : (result.lsf ? 576 : 1152);
        const int64_t seconds =
            int64_t(result.xing.frameCount) * samplesPerFrame / result.sampleRate;
        // Less than one whole second: the Xing count is no use, take the frames' mean.
        if (seconds >= 1) return double(AudioBytes(result)) * 8.0 / (double(seconds) * 1000.0);
    }
    const BitrateRow& row = BitrateTableRow(result.lsf, result.layer);
    int64_t sum = 0;
    int64_t count = 0;
    for (int i = 1; i < 16; ++i) {
        sum += int64_t(row[i]) * result.bitrateHist[i];
        count += result.bitrateHist[i];
    }
    return count > 0 ? double(sum) / double(count) : 0.0;
}

void CMp3File::CheckVbr(Mp3Result& result) {
    int used = 0;
    for (int i = 1; i < 16; ++i) {
        if (result.bitrateHist[i] != 0) ++used;
    }
    result.vbr = used >= 2 ? 1 : 0;
}

int CMp3File::Finish(Mp3Result& result, sink* progress) {
    const double average = AverageBitrate(result);
    double seconds = 0.0;
    if (result.allFramesRead) {
        if (result.sampleRate > 0) {
            seconds = (result.lsf ? 1.0 : 2.0) * double(result.frames) * 576.0 / result.sampleRate;
        }
    } else if (average > 0.0) {
        seconds = double(AudioBytes(result)) * 8.0 / (average * 1000.0);
    }
    result.duration = TruncateToInt(seconds);
    result.avgBitrate = TruncateToInt(average);
    CheckVbr(result);
    return progress ? progress->Notify(result) : 1;
}
