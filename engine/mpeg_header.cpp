/*
 * Decodes 32-bit MPEG audio header words with tables built at compile time. Once the sync bits are
 * checked, twelve header bits index a table of frame lengths, where 0 means invalid. DecodeHeader
 * also splits the word into fields, and CheckFrameReason compares those fields with the reference
 * values held in the scan result, which it may update.
 */
#include "engine/mpeg_header.h"

#include "engine/mp3_result.h"

namespace {

// Rows by (id, layer): id 1 Layers I, II, III, then id 0 Layers I, II, III.
// Index 0 (free format) is sized as 128 kbit/s; index 15 is invalid.
constexpr BitrateRow kBitrates[6] = {
    {128, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {128, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {128, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {128, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {128, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    {128, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};
constexpr BitrateRow kNoBitrates{};

constexpr int kSampleRates[3][3] = {
    {44100, 48000, 32000},  // MPEG-1
    {22050, 24000, 16000},  // MPEG-2
    {11025, 12000, 8000},   // MPEG-2.5
};

// Frame lengths by the twelve header bits that decide them (version high bit, id, layer bits,
// protection bit, bitrate index, sample-rate index, padding: bits 20..9); 0 when invalid.
struct LengthTable {
    uint16_t length[4096];
};

constexpr LengthTable MakeLengthTable() {
    LengthTable t{};
    for (uint32_t key = 0; key < 4096; ++key) {
        // The constant supplies the eleven sync bits and the shift puts the key in bits 20..9, so
        // the ordinary field readers work on it.
        const uint32_t w = 0xFFE00000u | (key << 9);
        const uint32_t layerBits = HeaderLayerBits(w);
        const uint32_t bitrateIndex = HeaderBitrateIndex(w);
        const uint32_t rateIndex = HeaderSampleRateIndex(w);
        // Skipped keys keep the zero from t{}. Layer bits 0 or rate index 3 would index outside
        // the tables, and bitrate index 15 with padding would give a length of 1.
        if (layerBits == 0 || bitrateIndex == 15 || rateIndex == 3) continue;
        const int id = int(HeaderId(w));
        const int row = HeaderVersionHigh(w) == 0 ? 2 : (id == 1 ? 0 : 1);
        const int sampleRate = kSampleRates[row][rateIndex];
        const int layer = 4 - int(layerBits);
        const int bitrate = kBitrates[(id == 0 ? 3 : 0) + layer - 1][bitrateIndex];
        // With id 1, 128 kbit/s at 44100 Hz gives 18432000 / 44100 = 417, or 418 padded. Id 0
        // doubles the divisor: 64 kbit/s at 22050 Hz gives 208. The largest entry, 448 kbit/s at
        // 8000 Hz with id 1, is 8065 padded and fits 16 bits.
        t.length[key] =
            uint16_t((bitrate * 144000) / (sampleRate * (2 - id)) + int(HeaderPadding(w)));
    }
    return t;
}

constexpr LengthTable kLengths = MakeLengthTable();

}  // namespace

int FrameLengthOfWord(uint32_t word) {
    // The table key leaves out the sync bits, so they must be tested here.
    if (HeaderSync(word) != 0x7FF) return 0;
    return kLengths.length[(word >> 9) & 0xFFF];
}

const BitrateRow& BitrateTableRow(int lsf, int layer) {
    // The shared zero row keeps the returned reference valid for a bad layer, and its bitrates
    // read as 0.
    if (layer < 1 || layer > 3) return kNoBitrates;
    return kBitrates[(lsf != 0 ? 3 : 0) + layer - 1];
}

int BitrateKbps(int lsf, int layer, int bitrateIndex) {
    if (bitrateIndex < 0 || bitrateIndex > 15) return 0;
    return BitrateTableRow(lsf, layer)[bitrateIndex];
}

int SampleRateHz(int row, int index) {
    if (row < 0 || row > 2 || index < 0 || index > 2) return 0;
    return kSampleRates[row][index];
}

int DecodeHeader(uint32_t word, MpegHeader& header) {
    // On an invalid word the caller's header stays untouched.
    if (!IsValidHeaderWord(word)) return 0;
    MpegHeader h;
    h.id = int32_t(HeaderId(word));
    h.bitrateIndex = int32_t(HeaderBitrateIndex(word));
    h.mode = int32_t(HeaderMode(word));
    h.modeExtension = int32_t(HeaderModeExtension(word));
    h.padding = int32_t(HeaderPadding(word));
    // Bit 20 clear selects the MPEG-2.5 rates whatever bit 19 says.
    const int row = HeaderVersionHigh(word) == 0 ? 2 : (h.id == 1 ? 0 : 1);
    h.sampleRate = kSampleRates[row][HeaderSampleRateIndex(word)];
    h.channels = h.mode == 3 ? 1 : 2;
    h.layer = 4 - int32_t(HeaderLayerBits(word));
    h.protectionBit = int32_t(HeaderProtection(word));
    h.copyright = int32_t(HeaderCopyright(word));
    h.emphasis = int32_t(HeaderEmphasis(word));
    h.original = int32_t(HeaderOriginal(word));
    header = h;
    return kLengths.length[(word >> 9) & 0xFFF];
}

// Reports only the first mismatch. A different layer leaves the result alone, but a new channel
// count or sample rate becomes the reference, so later frames like it pass that test. Going from
// 44100 Hz stereo to 48000 Hz mono therefore takes two calls: the first returns the channel error,
// the second the frequency error.
const char* CheckFrameReason(Mp3Result& result, const MpegHeader& header) {
    if (header.layer != result.layer) return "Layer error";
    if (header.channels != result.channels) {
        result.channels = header.channels;
        return "Channel mode error";
    }
    if (header.sampleRate != result.sampleRate) {
        result.sampleRate = header.sampleRate;
        return "Frequency error";
    }
    if (header.bitrateIndex == 0) return "Freeformat frame";
    return nullptr;
}

std::string CheckFrame(Mp3Result& result, const MpegHeader& header) {
    const char* reason = CheckFrameReason(result, header);
    return reason ? std::string(reason) : std::string();
}
