// Reading the Xing/Info header and its LAME extension from the first frame's bytes.

#include "engine/lame_tag.h"

#include <algorithm>
#include <array>

#include "engine/big_endian.h"
#include "engine/crc16.h"
#include "engine/text_encoding.h"

namespace {

constexpr size_t kLameBytes = 36;
// The tag CRC is the extension's last field, bytes 34 and 35 of the 36.
constexpr size_t kTagCrcAt = 34;
// FFmpeg's writer hashes this many bytes from the frame start, whatever the frame's layout.
constexpr size_t kFFmpegCrcSpan = 190;

uint16_t BigEndian16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

bool IsPrintable(uint8_t c) { return c >= 0x20 && c < 0x7F; }
bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The word holds 3 bits of name, 3 of originator, a sign bit and 9 bits of tenths. The sign is
// separate, not two's complement: 0x2E41 is name 1, originator 3 and -6.5 dB.
std::optional<LameTag::Gain> ReadGain(const uint8_t* p) {
    const int word = BigEndian16(p);
    LameTag::Gain gain;
    gain.name = (word >> 13) & 7;
    if (gain.name == 0) return std::nullopt;
    gain.originator = (word >> 10) & 7;
    const int tenths = word & 0x1FF;
    gain.db = ((word >> 9) & 1 ? -tenths : tenths) / 10.0;
    return gain;
}

// The 190 bytes FFmpeg hashes: its CRC field as zero, bytes past a short frame as zeros.
uint16_t FFmpegTagCrc(std::span<const uint8_t> frame, size_t crcField) {
    std::array<uint8_t, kFFmpegCrcSpan> bytes{};
    std::copy_n(frame.begin(), std::min(frame.size(), bytes.size()), bytes.begin());
    // The field's place depends on the layout. In an MPEG-1 stereo frame with all Xing fields it
    // starts at 190, just past the span, so nothing is cleared; in a mono one it starts at 175 and
    // is.
    for (size_t i = crcField; i < crcField + 2 && i < bytes.size(); ++i) bytes[i] = 0;
    return Crc16Arc(bytes);
}

}  // namespace

size_t XingMarkOffset(const MpegHeader& header) {
    const bool mono = header.channels == 1;
    // The 4 header bytes plus side information of 32 or 17 bytes for MPEG-1, and 17 or 9 for the
    // lower sample rates.
    if (header.id == 1) return mono ? 21 : 36;
    return mono ? 13 : 21;
}

std::optional<XingFields> ReadXingFields(std::span<const uint8_t> frame, const MpegHeader& header) {
    XingFields x;
    x.markOffset = XingMarkOffset(header);
    const std::optional<uint32_t> mark = BigEndian32At(frame, x.markOffset);
    const std::optional<uint32_t> flags = BigEndian32At(frame, x.markOffset + 4);
    if (!mark || !flags) return std::nullopt;
    if (*mark == BigEndian32(reinterpret_cast<const uint8_t*>("Info"))) {
        x.info = true;
    } else if (*mark != BigEndian32(reinterpret_cast<const uint8_t*>("Xing"))) {
        return std::nullopt;
    }
    x.flags = *flags;
    size_t at = x.markOffset + 8;
    // Fields are packed without gaps, so a missing one moves the later ones forward and the calls
    // below must keep the stored order. An absent field succeeds without moving `at`; false means
    // an announced field does not fit. With all four flags, `at` ends 120 bytes after the mark;
    // with frames and bytes alone, 16.
    auto field = [&](uint32_t flag, size_t size, std::optional<uint32_t>* value) {
        if (!(x.flags & flag)) return true;
        if (value) {
            *value = BigEndian32At(frame, at);
            if (!*value) return false;
        } else if (at > frame.size() || frame.size() - at < size) {
            return false;
        }
        at += size;
        return true;
    };
    if (!field(1, 4, &x.frames) || !field(2, 4, &x.bytes) || !field(4, 100, nullptr) ||
        !field(8, 4, &x.quality)) {
        return std::nullopt;
    }
    x.lameOffset = at;
    return x;
}

std::optional<LameTag> ReadLameTag(std::span<const uint8_t> frame, const MpegHeader& header) {
    const std::optional<XingFields> xing = ReadXingFields(frame, header);
    if (!xing) return std::nullopt;
    const size_t at = xing->lameOffset;
    // The first test keeps the unsigned subtraction from wrapping.
    if (at > frame.size() || frame.size() - at < kLameBytes) return std::nullopt;
    const uint8_t* p = frame.data() + at;
    if (!IsLetter(p[0]) || !std::all_of(p + 1, p + 4, IsPrintable)) return std::nullopt;

    LameTag tag;
    size_t versionLength = 9;
    while (versionLength > 0 && p[versionLength - 1] == 0) --versionLength;
    tag.version = Windows1252ToUtf8(p, versionLength);
    tag.revision = p[9] >> 4;
    tag.vbrMethod = p[9] & 0x0F;
    tag.lowpassHz = p[10] * 100;
    // Fixed point with 23 fraction bits: 0x400000 is 0.5.
    if (const uint32_t peak = BigEndian32(p + 11); peak != 0) tag.peak = peak / double(1 << 23);
    tag.trackGain = ReadGain(p + 15);
    tag.albumGain = ReadGain(p + 17);
    tag.athType = p[19] & 0x0F;
    tag.athFlags = p[19] >> 4;
    tag.abrBitrate = p[20];
    // Two 12-bit numbers share three bytes: 24 04 B0 in hex gives a delay of 0x240 = 576 and a
    // padding of 0x4B0 = 1,200.
    tag.encoderDelay = (p[21] << 4) | (p[22] >> 4);
    tag.encoderPadding = ((p[22] & 0x0F) << 8) | p[23];
    tag.noiseShaping = p[24] & 3;
    tag.stereoMode = (p[24] >> 2) & 7;
    tag.unwise = (p[24] >> 5) & 1;
    tag.sourceRate = p[24] >> 6;
    // The top bit is the sign and the other seven count steps: 0x82 is -3 dB.
    tag.mp3GainDb = ((p[25] & 0x80) ? -1 : 1) * (p[25] & 0x7F) * 1.5;
    const int presetWord = BigEndian16(p + 26);
    tag.surround = (presetWord >> 11) & 7;
    tag.presetCode = presetWord & 0x7FF;
    tag.preset = PresetText(tag.presetCode, tag.vbrMethod);
    tag.musicLength = BigEndian32(p + 28);
    tag.musicCrc = BigEndian16(p + 32);
    tag.tagCrc = BigEndian16(p + 34);

    const size_t crcField = at + kTagCrcAt;
    // Lame's rule covers all bytes before the CRC field. It is tried first, so a tag that passes
    // both rules is reported as Lame's; one that passes neither keeps None.
    if (Crc16Arc(frame.first(crcField)) == tag.tagCrc) {
        tag.tagCrcRule = LameTag::TagCrcRule::Lame;
    } else if (FFmpegTagCrc(frame, crcField) == tag.tagCrc) {
        tag.tagCrcRule = LameTag::TagCrcRule::FFmpeg;
    }
    return tag;
}
