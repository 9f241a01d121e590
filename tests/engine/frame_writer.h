#pragma once
// Lays out MPEG audio streams bit by bit for the engine's tests: frame headers, Layer III
// side information, Xing/VBRI/LAME marks and ID3 tags.

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

enum class Version { Mpeg1, Mpeg2, Mpeg25, Reserved };  // Reserved = version bits 01

struct GranuleSpec {
    bool windowSwitching = false;
    int blockType = 0;
    bool mixedBlock = false;
    bool scalefacScale = false;
    int bigValues = -1;  // -1: filled like the fields the scanner does not count
};

struct FrameSpec {
    Version version = Version::Mpeg1;
    int layer = 3;
    int bitrateIndex = 9;     // 128 kbit/s for MPEG-1 Layer III
    int sampleRateIndex = 0;  // 44100 for MPEG-1
    bool padding = false;
    int mode = 1;           // joint stereo
    int modeExtension = 2;  // mid/side
    bool crc = false;       // protection bit 0: a CRC follows the header
    bool copyright = false;
    bool original = true;
    int emphasis = 0;

    // Side information.
    int mainDataBegin = 0;
    int scfsi[2] = {0, 0};       // four bits per channel
    GranuleSpec granules[2][2];  // [granule][channel]
    // Fields the scanner does not count are filled with ones, so a reader that loses its
    // place in the bit stream miscounts.
    bool fillOnes = true;

    FrameSpec& Granules(GranuleSpec g);  // the same for every granule and channel
};

class BitWriter {
public:
    void Put(uint32_t value, int bits);
    Bytes& bytes() { return m_bytes; }

private:
    Bytes m_bytes;
    int m_used = 8;  // bits used in the last byte
};

uint32_t HeaderWord(const FrameSpec& layout);
int FrameLength(const FrameSpec& layout);  // independent of the engine's own rule
int Channels(const FrameSpec& layout);

// One whole frame: header, side information, then zero bytes up to its length.
Bytes Frame(const FrameSpec& layout);
// A frame whose bytes after the side information begin with `payload` (Xing, LAME, VBRI...).
Bytes FrameWithPayload(const FrameSpec& layout, const Bytes& payload, size_t offsetInFrame);

// `count` frames of the same layout.
Bytes Frames(const FrameSpec& layout, int count);

// "Xing", flags, frame count, byte count, 100-byte table of contents.
Bytes XingPayload(int32_t frameCount, uint32_t flags = 0x0F, uint32_t byteCount = 0);

// "Xing" or "Info" with only the fields its flags announce (1 frames, 2 bytes, 4 table of
// contents, 8 quality), in that order.
Bytes XingFieldsPayload(const std::string& mark, uint32_t flags, uint32_t frames = 0,
                        uint32_t bytes = 0, uint32_t quality = 0);

// The 36 bytes of a LAME extension, each field as stored; the tag CRC is left zero.
struct LameFields {
    std::string version = "LAME3.100";  // up to 9 bytes, zero-filled
    uint8_t revisionAndMethod = 0x04;   // revision 0, VBR mtrh
    uint8_t lowpass = 195;              // 100 Hz units
    uint32_t peak = 0;
    uint16_t trackGain = 0;
    uint16_t albumGain = 0;
    uint8_t athByte = 0x34;  // ATH type 4, nssafejoint, nspsytune
    uint8_t bitrate = 128;
    int delay = 576;
    int padding = 1200;
    uint8_t modeByte = 0x4C;  // joint stereo, 44.1 kHz
    uint8_t mp3Gain = 0;
    uint16_t presetWord = 0;
    uint32_t musicLength = 0;
    uint16_t musicCrc = 0;
};
Bytes LamePayload(const LameFields& fields);

// Writes the tag CRC of the LAME extension at `lameOffset` of `frame`: over the bytes before
// the CRC field (lame's writer), or over 190 bytes from the frame start with the field zero
// and missing bytes as zeros (FFmpeg's writer).
enum class TagCrcWriter { Lame, FFmpeg };
void StampTagCrc(Bytes& frame, size_t lameOffset, TagCrcWriter writer);

struct Id3Frame {
    std::string id;  // four characters
    Bytes data;
    uint32_t declaredSize = UINT32_MAX;  // UINT32_MAX: the real data size
};

struct Id3Layout {
    uint8_t major = 3;
    uint8_t flags = 0;
    std::vector<Id3Frame> frames;
    size_t paddingBytes = 0;
    int64_t declaredSize = -1;  // -1: the real size
    bool extendedHeader = false;
    uint32_t extendedSize = 6;  // the extended header's size field
};

// The four 7-bit size bytes of a tag size.
void PutSyncSafe(Bytes& out, uint32_t size);
Bytes Id3v2(const Id3Layout& layout);
// A tag of exactly `totalBytes` bytes (header included), filled with padding.
Bytes Id3v2OfSize(size_t totalBytes);
Bytes Id3v1();

Bytes Text(const std::string& s);
Bytes Concat(std::initializer_list<Bytes> parts);
void Append(Bytes& out, const Bytes& more);

// Writes bytes to a file below the test data folder; returns its path.
std::string WriteTestFile(const std::string& name, const Bytes& bytes);
std::string TestDataDir();
