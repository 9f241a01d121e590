#pragma once
// The engine's file object: buffered reads, the bit reader, the sync search, the evidence
// taken from fixed places of the file and the frame walk that fills a scan result.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/byte_source.h"
#include "engine/id3_tag.h"
#include "engine/mp3_result.h"
#include "engine/mpeg_header.h"

class FrameWalkCollector;

class CMp3File {
public:
    // Progress: called every 2000 frames and at the end; returning 0 stops the scan.
    class sink {
    public:
        virtual ~sink() = default;
        virtual int Notify(const Mp3Result& result) = 0;
    };

    static constexpr size_t kSyncBlock = 1024000;
    static constexpr int kSyncChain = 5;
    static constexpr int kProgressInterval = 2000;
    static constexpr int kXingBlock = 2000;
    static constexpr int kXingLastOffset = 1884;
    static constexpr int kEncoderBlock = 1024;
    static constexpr int64_t kTailArea = 327680;
    static constexpr size_t kReadBufferBytes = 65536;

    CMp3File();
    virtual ~CMp3File();
    CMp3File(const CMp3File&) = delete;
    CMp3File& operator=(const CMp3File&) = delete;

    // Reads the leading ID3v2 tag, opens the file (regular files only), measures it.
    bool Open(const std::string& fileName);
    // Open over caller-owned bytes that outlive this object; same rules as a file.
    bool OpenMemory(const void* data, size_t size, const std::string& name = std::string());
    // Open for a scan of at most frameLimit frames (0: all), whose reads are announced first.
    bool OpenForScan(const std::string& fileName, int frameLimit);
    // The same over a source of the caller's.
    bool AttachForScan(std::unique_ptr<ByteSource> source, const std::string& name, int frameLimit);
    // Whether a chain of frame headers starts in the second half of the file.
    bool IsMp3(const std::string& fileName);
    // The same for the file open now.
    bool StreamFoundInMiddle() { return m_source && SyncFromMiddle(); }
    bool IsMp3Memory(const void* data, size_t size);

    // Scans up to `limit` frames (-1 for all). 1 when the scan ran to its end, 0 for an empty
    // file or when the sink asked to stop. Throws Mp3Error in the three fatal cases.
    int ProcessFrames(Mp3Result& result, int limit, sink* progress);
    // Hands every frame the walk sees to `collector` (nullptr: none); the caller keeps it alive
    // while it is attached.
    void AttachCollector(FrameWalkCollector* collector) { m_collector = collector; }

    // A CRC-16/ARC over the bytes [from, to), kept up as reads bring them in (the buffered ones
    // are taken at once), so a checksum of the audio after a full walk needs no second read.
    // It stalls where the reads skip bytes; whoever reads it goes on from ByteCrcNext().
    void StartByteCrc(int64_t from, int64_t to);
    void StopByteCrc() { m_byteCrc = ByteCrc{}; }
    int64_t ByteCrcStart() const { return m_byteCrc.start; }
    int64_t ByteCrcNext() const { return m_byteCrc.next; }  // -1: none running
    uint16_t ByteCrcValue() const { return m_byteCrc.crc; }

    // --- stream reader ---
    bool IsOpen() const { return m_source != nullptr; }
    int64_t FileSize() const { return m_fileSize; }
    const std::string& FileName() const { return m_fileName; }
    int64_t Tell() const { return m_pos; }
    void Seek(int64_t pos) { m_pos = pos < 0 ? 0 : pos; }
    // Bytes read at the current position; the position advances by the count read.
    size_t Read(void* out, size_t n);
    // Next byte, or -1 at the end of the file.
    int ReadByte();
    // Four bytes big-endian; all ones when they run past the end of the file.
    uint32_t ReadHeaderWord();
    // Next `count` (at most 24) bits, most significant first; zero bits past the end.
    uint32_t ReadBits(int count);
    void ResetBits() { m_bitCount = 0; }

    // Offset of the first chain of `chain` headers from the current position, or -1. The
    // answer is that of a search over one block of kSyncBlock bytes (fewer near the end of
    // the file), but only the bytes the chains touch are read, through the read buffer.
    int FindSync(int chain);

    // --- evidence from fixed places ---
    bool FindXingHeader(XingHeader& xing);
    std::string FindEncoderString();
    static std::string MatchEncoderString(const uint8_t* block, size_t length);
    int FindLastFrame(uint8_t* tail10);
    int SkipID3v2();
    int64_t GetID3v1Pos();
    const CID3Tag& Tag() const { return m_tag; }
    // Where the audio starts: 10 + the tag size when the file begins with "ID3" and that
    // end lies inside the file, else 0.
    int64_t AudioStart() const { return m_audioStart; }

private:
    bool Attach(std::unique_ptr<ByteSource> source, const std::string& name, bool readTag);
    void Close();
    void FillBuffer(int64_t pos);
    // Bytes [from, to) of the file in the read buffer (to - from at most its capacity), or
    // nullptr when they are not all in the file. Keeps the buffered bytes from `from` on.
    const uint8_t* Buffered(int64_t from, int64_t to);
    int64_t LeadingTagEnd();
    bool SyncFromMiddle();

    bool SetStreamInfo(Mp3Result& result, const MpegHeader& header);
    bool AtStreamEnd(int64_t pos) const { return pos >= m_fileSize; }
    int64_t ParseFrame(Mp3Result& result);
    static int64_t WalkEndEstimate(int64_t firstPos, int64_t next, int framesRead, int limit);
    static int64_t WalkUnplannedFrom(int64_t next);
    // How often a limited walk renews its read-ahead, and the slack past its estimate.
    static constexpr int kReadAheadInterval = 32;
    static constexpr size_t kFrameHeadroom = 16384;
    // `bytes` holds the side information (CRC first when there is one) and 4 more bytes.
    void ReadSideInfo(Mp3Result& result, const MpegHeader& header, const uint8_t* bytes);
    int Finish(Mp3Result& result, sink* progress);
    double AverageBitrate(const Mp3Result& result) const;
    static void CheckVbr(Mp3Result& result);
    int64_t AudioBytes(const Mp3Result& result) const;

    std::unique_ptr<ByteSource> m_source;
    std::string m_fileName;
    int64_t m_fileSize = 0;
    int64_t m_pos = 0;
    int64_t m_audioStart = 0;
    int64_t m_id3v1Pos = -1;

    // Read buffer: bytes [m_bufStart, m_bufStart + m_bufLen) of the file.
    static constexpr size_t kReadBuffer = kReadBufferBytes;
    std::unique_ptr<uint8_t[]> m_buf;
    size_t m_bufCapacity = 0;
    int64_t m_bufStart = 0;
    size_t m_bufLen = 0;

    // Header words the frame walk accepted under the current reference values, by bitrate
    // index, padding bit and the high mode-extension bit; length 0 marks a free slot.
    struct AcceptedHeader {
        uint32_t word = 0;
        int length = 0;
        MpegHeader header;
    };
    static constexpr size_t AcceptedSlot(uint32_t word) {
        return ((word >> 10) & 0x3C) | ((word >> 8) & 2) | ((word >> 5) & 1);
    }
    void ForgetAcceptedHeaders();
    AcceptedHeader m_accepted[64];

    uint32_t m_bitAccu = 0;
    int m_bitCount = 0;

    CID3Tag m_tag;
    FrameWalkCollector* m_collector = nullptr;

    void FeedByteCrc(int64_t pos, const uint8_t* bytes, size_t n);
    void CatchUpByteCrc(int64_t upTo);
    void StartMusicCrc(int64_t firstPos, const MpegHeader& first, int firstLength);
    struct ByteCrc {
        int64_t start = -1;
        int64_t next = -1;
        int64_t end = -1;
        uint16_t crc = 0;
    } m_byteCrc;
};
