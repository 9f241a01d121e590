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

int64_t CMp3File::ParseFrame(Mp3Result& result) {
    const int64_t pos = Tell();
    MpegHeader h;
    const int length = DecodeHeader(ReadHeaderWord(), h);
    if (length == 0) return -1;
    if (CheckFrameReason(result, h) != nullptr) return -1;
    ReadSideInfo(result, h);
    ++result.bitrateHist[h.bitrateIndex];
    if (h.mode == 1) {
        ++result.modeExtCount[h.modeExtension];
    } else {
        ++result.modeExtCount[0];
    }
    return pos + length;
}

namespace {

// Bits of one frame's side information, most significant first, zero past the bytes read.
class SideInfoBits {
public:
    SideInfoBits(const uint8_t* bytes) : m_bytes(bytes) {}
    // At most 24 bits at a time.
    uint32_t Get(int count) {
        const uint8_t* p = m_bytes + (m_pos >> 3);
        const uint32_t word =
            (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        const uint32_t value = (word << (m_pos & 7)) >> (32 - count);
        m_pos += size_t(count);
        return value;
    }
    void Skip(int count) { m_pos += size_t(count); }

private:
    const uint8_t* m_bytes;
    size_t m_pos = 0;
};

}  // namespace

void CMp3File::ReadSideInfo(Mp3Result& result, const MpegHeader& h) {
    // Read the side information at once: the fields are those the bit reader would return
    // from the byte after the header, with zero bits past the end of the file.
    const bool mpeg1 = h.id == 1;
    const bool mono = h.channels == 1;
    const size_t crcBytes = h.protectionBit == 0 ? 2 : 0;
    const size_t sideBytes = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    uint8_t bytes[2 + 32 + 4] = {};
    Read(bytes, crcBytes + sideBytes);
    m_bitCount = 0;
    SideInfoBits bits(bytes);

    bits.Skip(int(crcBytes * 8));  // CRC, not verified
    if (h.padding) result.padding = 1;

    const int mainDataBegin = int(bits.Get(mpeg1 ? 9 : 8));
    if (mainDataBegin > result.maxReservoir) result.maxReservoir = mainDataBegin;
    bits.Skip(mpeg1 ? (mono ? 5 : 3) : (mono ? 1 : 2));  // private bits

    if (mpeg1) {
        for (int ch = 0; ch < h.channels; ++ch) {
            if (bits.Get(4) != 0) result.scfsi = 1;
        }
    }

    const int granules = mpeg1 ? 2 : 1;
    for (int gr = 0; gr < granules; ++gr) {
        for (int ch = 0; ch < h.channels; ++ch) {
            // part2_3_length, big_values, global_gain, scalefac_compress
            bits.Skip(12 + 9 + 8 + (mpeg1 ? 4 : 9));
            const uint32_t windowSwitching = bits.Get(1);
            uint32_t blockType = 0;
            uint32_t mixedBlock = 0;
            if (windowSwitching) {
                blockType = bits.Get(2);
                mixedBlock = bits.Get(1);
                bits.Skip(10 + 9);  // two table_select, three subblock_gain
            } else {
                bits.Skip(15 + 4 + 3);  // three table_select, region0_count, region1_count
            }
            if (mpeg1) bits.Skip(1);  // preflag
            const uint32_t scalefacScale = bits.Get(1);
            bits.Skip(1);  // count1table_select

            if (windowSwitching && blockType == 2 && mixedBlock == 0) {
                ++result.shortGranules;
            } else if (blockType == 2 && mixedBlock == 1) {
                ++result.mixedGranules;
            } else {
                ++result.longGranules;
            }
            if (scalefacScale) ++result.scalefacScale;
        }
    }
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
