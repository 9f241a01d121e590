// The scan: the frame walk and the statistics derived from it.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/big_endian.h"
#include "engine/frame_walk_collector.h"
#include "engine/lame_tag.h"
#include "engine/log.h"
#include "engine/mp3_file.h"
#include "engine/read_plan.h"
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
    ForgetAcceptedHeaders();  // accepted under the references just set
    if (m_collector) {
        m_collector->Start(firstPos, first, firstLength, m_audioStart,
                           m_id3v1Pos >= 0 ? m_id3v1Pos : m_fileSize);
        // The frames the walk will read, from the first frame's length (a VBR stream's first
        // frame is mostly shorter than the rest, so the sample comes out smaller by about the
        // ratio of the rates: still thousands of granules).
        const int64_t expected = (m_fileSize - firstPos) / firstLength;
        m_collector->SampleBandwidthOver(limit > 0 ? std::min<int64_t>(expected, limit) : expected);
        StopByteCrc();
        // A walk cut at a frame limit rarely reaches the end: its bytes are not worth the sums.
        if (m_collector->wantMusicCrc && limit < 0) StartMusicCrc(firstPos, first, firstLength);
    }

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
    if (limit == -1) {
        m_source->ReadsToTheEnd();
    } else {
        m_source->WalkWillRead(WalkUnplannedFrom(next), WalkEndEstimate(firstPos, next, 1, limit));
    }
    bool syncError = false;
    for (;;) {
        if (syncError) {
            Log("Sync Error: ", m_fileName);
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
        if (limit != -1) {
            if (result.frames >= limit) break;
            if (result.frames % kReadAheadInterval == 0) {
                m_source->WalkWillRead(next,
                                       WalkEndEstimate(firstPos, next, result.frames + 1, limit));
            }
        }
        if (result.frames >= kMaxFrames) break;
    }
    if (limit == -1 || result.frames < limit) result.allFramesRead = 1;
    if (m_collector) m_collector->End(result.allFramesRead != 0);
    return Finish(result, progress) ? 1 : 0;
}

// Where a walk cut at `limit` frames will likely end, from the frames read so far (the first
// included), with room for frames longer than the average.
int64_t CMp3File::WalkEndEstimate(int64_t firstPos, int64_t next, int framesRead, int limit) {
    const int64_t average = (next - firstPos) / std::max(framesRead, 1);
    const int64_t rest = int64_t(std::max(limit + 1 - framesRead, 0)) * average;
    return next + rest + rest / 8 + int64_t(kFrameHeadroom);
}

// The walk's start was announced with the head when the file was opened.
int64_t CMp3File::WalkUnplannedFrom(int64_t next) {
    return std::max(next, kHeadBytes + kWalkReadAhead);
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

// `count` bits (1 to 24) from bit `bit` on, most significant first; reads the four bytes
// around them.
uint32_t BitsAt(const uint8_t* p, unsigned bit, int count) {
    return (BigEndian32(p + (bit >> 3)) << (bit & 7)) >> (32 - count);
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
    const uint32_t word = p ? BigEndian32(p) : ReadHeaderWord();
    if (p) m_pos = pos + 4;
    // A stream repeats a handful of header words. A word accepted before is accepted again
    // as long as the reference values have not moved, and they move only when a frame is
    // rejected: then the accepted words are forgotten.
    AcceptedHeader& known = m_accepted[AcceptedSlot(word)];
    if (known.length == 0 || known.word != word) {
        MpegHeader decoded;
        const int length = DecodeHeader(word, decoded);
        if (length == 0 || CheckFrameReason(result, decoded) != nullptr) {
            if (length != 0) ForgetAcceptedHeaders();
            if (m_collector) m_collector->OnRejected(pos, word);
            return -1;
        }
        known = AcceptedHeader{word, length, decoded};
    }
    const MpegHeader& h = known.header;
    const int length = known.length;

    const size_t crcBytes = h.protectionBit == 0 ? 2 : 0;
    const size_t sideBytes = h.id == 1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
    m_bitCount = 0;
    if (p) {
        m_pos += int64_t(crcBytes + sideBytes);
        ReadSideInfo(result, h, p + 4);
        if (m_collector) m_collector->OnFrame(pos, word, h, length, p + 4);
    } else {
        uint8_t bytes[kFrameHead] = {};
        Read(bytes, crcBytes + sideBytes);
        ReadSideInfo(result, h, bytes);
        if (m_collector) m_collector->OnFrame(pos, word, h, length, bytes);
    }
    ++result.bitrateHist[h.bitrateIndex];
    if (h.mode == 1) {
        ++result.modeExtCount[h.modeExtension];
    } else {
        ++result.modeExtCount[0];
    }
    return pos + length;
}

namespace {

// Granule counts of one frame's side information.
struct GranuleCounts {
    int shortCount = 0;
    int mixedCount = 0;
    int scaleCount = 0;
};

// The side information from the byte after the header (CRC skipped), laid out as the bit
// reader would return it. Both forms of a granule's window fields take 22 bits, so every
// field sits at a fixed place: MPEG-1 granules take 59 bits (window_switching_flag at 33,
// scalefac_scale at 57), MPEG-2/2.5 granules 63 (at 38 and 61); big_values follows
// part2_3_length in both. One instance per stream kind, so that every place is a constant.
template <bool kMpeg1, int kChannels>
struct SideInfoLayout {
    static constexpr unsigned kPrivate =
        kMpeg1 ? (kChannels == 1 ? 5 : 3) : (kChannels == 1 ? 1 : 2);
    static constexpr unsigned kBegin = kMpeg1 ? 9 : 8;
    static constexpr unsigned kScfsi = kMpeg1 ? 4 * kChannels : 0;
    static constexpr unsigned kFirst = kBegin + kPrivate + kScfsi;
    static constexpr unsigned kGranuleBits = kMpeg1 ? 59 : 63;
    static constexpr unsigned kBigValuesAt = 12;
    static constexpr unsigned kWindowAt = kMpeg1 ? 33 : 38;
    static constexpr unsigned kScaleAt = kMpeg1 ? 57 : 61;
    static constexpr int kGranules = (kMpeg1 ? 2 : 1) * kChannels;
};

template <bool kMpeg1, int kChannels>
GranuleCounts SideInfoFields(const uint8_t* bytes, int& mainDataBegin, bool& scfsi) {
    using L = SideInfoLayout<kMpeg1, kChannels>;
    mainDataBegin = int(BitsAt(bytes, 0, int(L::kBegin)));
    if constexpr (kMpeg1) scfsi = BitsAt(bytes, L::kBegin + L::kPrivate, int(L::kScfsi)) != 0;
    GranuleCounts c;
    for (int g = 0; g < L::kGranules; ++g) {
        const unsigned at = L::kFirst + unsigned(g) * L::kGranuleBits;
        // window_switching_flag, block_type and mixed_block_flag: 1 10 0 is a short block,
        // 1 10 1 a mixed one, anything else long.
        const uint32_t window = BitsAt(bytes, at + L::kWindowAt, 4);
        c.shortCount += window == 0b1100;
        c.mixedCount += window == 0b1101;
        c.scaleCount += int(BitsAt(bytes, at + L::kScaleAt, 1));
    }
    return c;
}

template <bool kMpeg1, int kChannels>
void LongBigValues(const uint8_t* bytes, CodedBandwidthHistogram& histogram) {
    using L = SideInfoLayout<kMpeg1, kChannels>;
    for (int g = 0; g < L::kGranules; ++g) {
        const unsigned at = L::kFirst + unsigned(g) * L::kGranuleBits;
        const uint32_t window = BitsAt(bytes, at + L::kWindowAt, 4);
        // Not window-switched, or switched with block_type 0: the 576 lines in one block.
        histogram.Add(unsigned(g), BitsAt(bytes, at + L::kBigValuesAt, 9),
                      ((window & 0b1000) == 0) | ((window & 0b0110) == 0));
    }
}

}  // namespace

void AddLongBigValues(const MpegHeader& h, const uint8_t* afterHeader,
                      CodedBandwidthHistogram& histogram) {
    const uint8_t* bytes = h.protectionBit == 0 ? afterHeader + 2 : afterHeader;  // CRC
    const bool mono = h.channels == 1;
    if (h.id == 1) {
        mono ? LongBigValues<true, 1>(bytes, histogram) : LongBigValues<true, 2>(bytes, histogram);
    } else {
        mono ? LongBigValues<false, 1>(bytes, histogram)
             : LongBigValues<false, 2>(bytes, histogram);
    }
}

void CMp3File::ReadSideInfo(Mp3Result& result, const MpegHeader& h, const uint8_t* bytes) {
    if (h.protectionBit == 0) bytes += 2;  // CRC, not verified
    if (h.padding) result.padding = 1;
    int mainDataBegin = 0;
    bool scfsi = false;
    const bool mono = h.channels == 1;
    const GranuleCounts c = h.id == 1
                                ? (mono ? SideInfoFields<true, 1>(bytes, mainDataBegin, scfsi)
                                        : SideInfoFields<true, 2>(bytes, mainDataBegin, scfsi))
                                : (mono ? SideInfoFields<false, 1>(bytes, mainDataBegin, scfsi)
                                        : SideInfoFields<false, 2>(bytes, mainDataBegin, scfsi));
    if (mainDataBegin > result.maxReservoir) result.maxReservoir = mainDataBegin;
    if (scfsi) result.scfsi = 1;
    const int granules = (h.id == 1 ? 2 : 1) * h.channels;
    result.shortGranules += c.shortCount;
    result.mixedGranules += c.mixedCount;
    result.longGranules += granules - c.shortCount - c.mixedCount;
    result.scalefacScale += c.scaleCount;
}

void CMp3File::ForgetAcceptedHeaders() {
    for (AcceptedHeader& a : m_accepted) a.length = 0;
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
        // With a Xing average this is bytes / (bytes / s), which can come back a hair under
        // the whole s it started from: truncated, a 60 s file would read 59 s.
        const double whole = std::round(seconds);
        if (std::fabs(seconds - whole) <= 1e-9 * std::max(1.0, whole)) seconds = whole;
    }
    result.duration = TruncateToInt(seconds);
    result.avgBitrate = TruncateToInt(average);
    CheckVbr(result);
    return progress ? progress->Notify(result) : 1;
}

void CMp3File::StartMusicCrc(int64_t firstPos, const MpegHeader& first, int firstLength) {
    // Only from a first frame already in the buffer: fetching it here would change what the
    // walk reads; without it the checksum is made by a second read afterwards.
    if (firstPos < m_bufStart || firstPos + firstLength > m_bufStart + int64_t(m_bufLen)) return;
    const std::span<const uint8_t> frame(m_buf.get() + (firstPos - m_bufStart),
                                         size_t(firstLength));
    const std::optional<LameTag> tag = ReadLameTag(frame, first);
    if (tag && tag->musicLength > uint32_t(firstLength))
        StartByteCrc(firstPos + firstLength, firstPos + int64_t(tag->musicLength));
}
