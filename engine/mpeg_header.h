#pragma once
// One MPEG audio frame header: decoding, the validity test, the frame length rule,
// the shared bitrate/sample-rate table and the frame-to-stream consistency check.

#include <array>
#include <cstdint>
#include <string>

struct Mp3Result;

struct MpegHeader {
    int32_t id = 0;             // 1 = MPEG-1, 0 = MPEG-2 or MPEG-2.5
    int32_t bitrateIndex = 0;   // 0 = free format
    int32_t mode = 0;           // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    int32_t modeExtension = 0;  // joint stereo: bit 1 = mid/side, bit 0 = intensity
    int32_t padding = 0;
    int32_t sampleRate = 0;     // Hz
    int32_t channels = 0;       // 1 for mono, else 2
    int32_t layer = 0;          // 1, 2 or 3
    int32_t protectionBit = 0;  // 1 = no CRC follows the header
    int32_t copyright = 0;
    int32_t emphasis = 0;
    int32_t original = 0;
};

using BitrateRow = std::array<int, 16>;

// Bitrates in kbit/s by bitrate index for (lsf, layer); lsf 0 = MPEG-1, 1 = MPEG-2/2.5.
// Index 0 (free format) holds 128, index 15 holds 0. A layer outside 1..3 (a record
// that was never scanned) gives a row of zeros.
const BitrateRow& BitrateTableRow(int lsf, int layer);

// Bitrate in kbit/s for one index of a row; 0 outside 0..15.
int BitrateKbps(int lsf, int layer, int bitrateIndex);

// Sample rate in Hz; row 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5; index 0..2. 0 when out of range.
int SampleRateHz(int row, int index);

// Header fields straight from the 32-bit word, first byte in bits 31..24.
constexpr uint32_t HeaderSync(uint32_t w) { return w >> 21; }
constexpr uint32_t HeaderVersionHigh(uint32_t w) { return (w >> 20) & 1; }
constexpr uint32_t HeaderId(uint32_t w) { return (w >> 19) & 1; }
constexpr uint32_t HeaderLayerBits(uint32_t w) { return (w >> 17) & 3; }
constexpr uint32_t HeaderProtection(uint32_t w) { return (w >> 16) & 1; }
constexpr uint32_t HeaderBitrateIndex(uint32_t w) { return (w >> 12) & 15; }
constexpr uint32_t HeaderSampleRateIndex(uint32_t w) { return (w >> 10) & 3; }
constexpr uint32_t HeaderPadding(uint32_t w) { return (w >> 9) & 1; }
constexpr uint32_t HeaderMode(uint32_t w) { return (w >> 6) & 3; }
constexpr uint32_t HeaderModeExtension(uint32_t w) { return (w >> 4) & 3; }
constexpr uint32_t HeaderCopyright(uint32_t w) { return (w >> 3) & 1; }
constexpr uint32_t HeaderOriginal(uint32_t w) { return (w >> 2) & 1; }
constexpr uint32_t HeaderEmphasis(uint32_t w) { return w & 3; }

// Sync bits all set, layer bits not 00, bitrate index not 15, sample-rate index not 3.
constexpr bool IsValidHeaderWord(uint32_t w) {
    return HeaderSync(w) == 0x7FF && HeaderLayerBits(w) != 0 && HeaderBitrateIndex(w) != 15 &&
           HeaderSampleRateIndex(w) != 3;
}

// Frame length in bytes of a word, 0 for an invalid one: the rule below without decoding the
// fields, for the loops that test a word at every byte (sync search, last-frame walk).
int FrameLengthOfWord(uint32_t word);

// Frame length in bytes for a valid word (header filled); 0 for an invalid one (header untouched).
// Every layer is measured with the Layer III rule; free format is sized as 128 kbit/s.
int DecodeHeader(uint32_t word, MpegHeader& header);

// Consistency of a frame with the stream's reference values in the record. Empty when the
// frame is accepted, else the reason. A changed channel count or sample rate becomes the
// new reference, so only the first frame after a change is rejected.
std::string CheckFrame(Mp3Result& result, const MpegHeader& header);

// The same check without building a text: nullptr when accepted, else the reason.
const char* CheckFrameReason(Mp3Result& result, const MpegHeader& header);
