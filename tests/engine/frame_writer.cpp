/*
 * Builds the byte streams the engine tests scan: MPEG audio frames, Xing and LAME payloads, ID3
 * tags and whole files on disk. A FrameSpec becomes a header word and side information through
 * BitWriter, then is zero-filled to the length its header implies. Payloads are laid over such a
 * frame, and the resulting byte blocks are joined in order. Several builders let declared sizes,
 * flags or counts disagree with the data, so that malformed input can be made too. The only state
 * kept between calls is the per-process data folder.
 */
#include "frame_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

// kbit/s by (MPEG-1?, layer) and index, from the standards; index 0 is sized as 128.
constexpr int kRates[2][3][16] = {
    {{128, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {128, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {128, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
    {{128, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {128, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {128, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
};

// Reserved counts as MPEG-1 because its version bits (01) share the low bit with MPEG-1 (11). It
// affects bitrates, frame length and side information, while SampleRate still gives Reserved the
// 11025 Hz row.
bool IsMpeg1Id(Version v) { return v == Version::Mpeg1 || v == Version::Reserved; }

// The sampleRateIndex must be 0 to 2: the table has no entry for the header's fourth value.
int SampleRate(const FrameSpec& s) {
    static constexpr int kHz[3][3] = {
        {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    const int row = s.version == Version::Mpeg1 ? 0 : s.version == Version::Mpeg2 ? 1 : 2;
    return kHz[row][s.sampleRateIndex];
}

}  // namespace

// Gives both granules and both channels the same settings; returning the spec allows chaining.
FrameSpec& FrameSpec::Granules(GranuleSpec g) {
    for (auto& gr : granules)
        for (auto& ch : gr) ch = g;
    return *this;
}

// Writes the low `bits` bits of the value, highest first, and ignores those above. Put(5, 3) at a
// byte boundary leaves 0xA0.
void BitWriter::Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
        // A new byte starts at zero, so only the one bits need setting below.
        if (m_used == 8) {
            m_bytes.push_back(0);
            m_used = 0;
        }
        if ((value >> i) & 1) m_bytes.back() |= uint8_t(0x80 >> m_used);
        ++m_used;
    }
}

int Channels(const FrameSpec& s) { return s.mode == 3 ? 1 : 2; }

// Fields are not masked: a value too wide for its field spills into the one above it.
uint32_t HeaderWord(const FrameSpec& s) {
    uint32_t versionBits = 0;
    switch (s.version) {
        case Version::Mpeg1:
            versionBits = 3;
            break;
        case Version::Mpeg2:
            versionBits = 2;
            break;
        case Version::Mpeg25:
            versionBits = 0;
            break;
        case Version::Reserved:
            versionBits = 1;
            break;
    }
    const uint32_t layerBits = s.layer == 0 ? 0 : uint32_t(4 - s.layer);
    // The protection bit is inverted: 1 means that no CRC follows.
    return (0x7FFu << 21) | (versionBits << 19) | (layerBits << 17) | ((s.crc ? 0u : 1u) << 16) |
           (uint32_t(s.bitrateIndex) << 12) | (uint32_t(s.sampleRateIndex) << 10) |
           ((s.padding ? 1u : 0u) << 9) | (uint32_t(s.mode) << 6) |
           (uint32_t(s.modeExtension) << 4) | ((s.copyright ? 1u : 0u) << 3) |
           ((s.original ? 1u : 0u) << 2) | uint32_t(s.emphasis);
}

// Applies the Layer III rule to every layer, rounding down: 128 x 144000 / 44100 gives 417 bytes,
// and MPEG-1 Layer II at 160 kbit/s gives 522. The layer must be 1 to 3 here, although HeaderWord
// also takes 0.
int FrameLength(const FrameSpec& s) {
    const bool mpeg1 = IsMpeg1Id(s.version);
    const int kbps = kRates[mpeg1 ? 1 : 0][s.layer - 1][s.bitrateIndex];
    return kbps * 144000 / (SampleRate(s) * (mpeg1 ? 1 : 2)) + (s.padding ? 1 : 0);
}

// Lays out Layer III side information whatever the layer: 32 bytes for MPEG-1 stereo, 17 for
// MPEG-1 mono or MPEG-2 stereo, 9 for MPEG-2 mono. Fields the spec does not set are all ones or
// all zeros, depending on fillOnes.
static Bytes HeaderAndSideInfo(const FrameSpec& s) {
    BitWriter w;
    w.Put(HeaderWord(s), 32);
    const bool mpeg1 = IsMpeg1Id(s.version);
    const int ch = Channels(s);
    const uint32_t ones = s.fillOnes ? 0xFFFFFFFFu : 0;
    auto fill = [&](int bits) { w.Put(ones & ((1u << bits) - 1), bits); };
    // Only holds the place of the CRC; no checksum is computed.
    if (s.crc) fill(16);
    w.Put(uint32_t(s.mainDataBegin), mpeg1 ? 9 : 8);
    fill(mpeg1 ? (ch == 1 ? 5 : 3) : (ch == 1 ? 1 : 2));
    if (mpeg1)
        for (int c = 0; c < ch; ++c) w.Put(uint32_t(s.scfsi[c]), 4);
    for (int gr = 0; gr < (mpeg1 ? 2 : 1); ++gr) {
        for (int c = 0; c < ch; ++c) {
            const GranuleSpec& g = s.granules[gr][c];
            fill(12);
            if (g.bigValues >= 0)
                w.Put(uint32_t(g.bigValues), 9);
            else
                fill(9);
            fill(8);
            fill(mpeg1 ? 4 : 9);
            w.Put(g.windowSwitching ? 1 : 0, 1);
            // Both branches write 22 bits, so the fields after them stay in place.
            if (g.windowSwitching) {
                w.Put(uint32_t(g.blockType), 2);
                w.Put(g.mixedBlock ? 1 : 0, 1);
                fill(10);
                fill(9);
            } else {
                fill(15);
                fill(4);
                fill(3);
            }
            if (mpeg1) fill(1);
            w.Put(g.scalefacScale ? 1 : 0, 1);
            fill(1);
        }
    }
    return std::move(w.bytes());
}

Bytes Frame(const FrameSpec& s) {
    Bytes out = HeaderAndSideInfo(s);
    const size_t length = size_t(FrameLength(s));
    // Bitrate index 15 ends here, for instance: its rate of 0 gives a length of 0, or 1 with
    // padding.
    if (out.size() > length) throw std::logic_error("side information longer than the frame");
    out.resize(length, 0);
    return out;
}

Bytes FrameWithPayload(const FrameSpec& s, const Bytes& payload, size_t offsetInFrame) {
    Bytes out = Frame(s);
    // A payload that runs past the end lengthens the frame beyond what its header implies, so a
    // following frame no longer starts where the header says.
    if (offsetInFrame + payload.size() > out.size()) out.resize(offsetInFrame + payload.size(), 0);
    std::copy(payload.begin(), payload.end(), out.begin() + long(offsetInFrame));
    return out;
}

Bytes Frames(const FrameSpec& s, int count) {
    const Bytes one = Frame(s);
    Bytes out;
    out.reserve(one.size() * size_t(count));
    for (int i = 0; i < count; ++i) Append(out, one);
    return out;
}

static void PutBE32(Bytes& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

// Writes every field whatever the flags say, so the payload is always 116 bytes. A negative count
// goes out as its two's complement: -5 becomes FF FF FF FB.
Bytes XingPayload(int32_t frameCount, uint32_t flags, uint32_t byteCount) {
    Bytes out = Text("Xing");
    PutBE32(out, flags);
    PutBE32(out, uint32_t(frameCount));
    PutBE32(out, byteCount);
    for (int i = 0; i < 100; ++i) out.push_back(uint8_t(i * 2));
    return out;
}

// Writes just the fields whose flags are set, so later ones move up: with a four-letter mark,
// flags 1 give 12 bytes and flags 15 give 120.
Bytes XingFieldsPayload(const std::string& mark, uint32_t flags, uint32_t frames, uint32_t bytes,
                        uint32_t quality) {
    Bytes out = Text(mark);
    PutBE32(out, flags);
    if (flags & 1) PutBE32(out, frames);
    if (flags & 2) PutBE32(out, bytes);
    if (flags & 4) {
        for (int i = 0; i < 100; ++i) out.push_back(uint8_t(i * 2));
    }
    if (flags & 8) PutBE32(out, quality);
    return out;
}

static void PutBE16(Bytes& out, uint16_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// The block is 36 bytes long with the tag CRC in its last two, at offset 34, where StampTagCrc
// writes it.
Bytes LamePayload(const LameFields& s) {
    Bytes out(s.version.begin(), s.version.end());
    // Cuts or zero-fills the version to nine bytes, keeping the later offsets fixed.
    out.resize(9, 0);
    out.push_back(s.revisionAndMethod);
    out.push_back(s.lowpass);
    PutBE32(out, s.peak);
    PutBE16(out, s.trackGain);
    PutBE16(out, s.albumGain);
    out.push_back(s.athByte);
    out.push_back(s.bitrate);
    // Delay and padding share three bytes, 12 bits each: 576 and 1000 become 24 03 E8.
    out.push_back(uint8_t(s.delay >> 4));
    out.push_back(uint8_t(((s.delay & 0x0F) << 4) | ((s.padding >> 8) & 0x0F)));
    out.push_back(uint8_t(s.padding));
    out.push_back(s.modeByte);
    out.push_back(s.mp3Gain);
    PutBE16(out, s.presetWord);
    PutBE32(out, s.musicLength);
    PutBE16(out, s.musicCrc);
    PutBE16(out, 0);
    return out;
}

// Call this last, since later changes to the hashed bytes make the CRC stale. The frame must reach
// at least 36 bytes past lameOffset.
void StampTagCrc(Bytes& frame, size_t lameOffset, TagCrcWriter writer) {
    const size_t field = lameOffset + 34;
    // The FFmpeg range can include the field itself, which must then be hashed as zeros: a LAME
    // block at 141 has its field at 175, inside the 190 bytes.
    frame[field] = frame[field + 1] = 0;
    Bytes hashed(frame.begin(), frame.begin() + long(field));
    if (writer == TagCrcWriter::FFmpeg) {
        // A shorter frame is hashed as if zeros followed it.
        hashed.assign(190, 0);
        std::copy_n(frame.begin(), std::min<size_t>(190, frame.size()), hashed.begin());
    }
    // CRC-16/ARC written out bit by bit, apart from the engine's tables.
    uint16_t crc = 0;
    for (const uint8_t b : hashed) {
        crc ^= b;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    frame[field] = uint8_t(crc >> 8);
    frame[field + 1] = uint8_t(crc);
}

// Seven bits go in each byte, leaving the top bit clear: 90000 becomes 00 05 3F 10. Bits from 2^28
// up are lost.
void PutSyncSafe(Bytes& out, uint32_t size) {
    out.push_back(uint8_t((size >> 21) & 0x7F));
    out.push_back(uint8_t((size >> 14) & 0x7F));
    out.push_back(uint8_t((size >> 7) & 0x7F));
    out.push_back(uint8_t(size & 0x7F));
}

// The declared size excludes the ten-byte tag header, and either declared size can be overridden
// to misstate the data.
Bytes Id3v2(const Id3Layout& layout) {
    Bytes body;
    if (layout.extendedHeader) {
        PutBE32(body, layout.extendedSize);
        body.resize(body.size() + 6, 0);
    }
    for (const Id3Frame& f : layout.frames) {
        for (size_t i = 0; i < 4; ++i) body.push_back(i < f.id.size() ? uint8_t(f.id[i]) : 0);
        // Frame sizes are plain big-endian for any major version, unlike the sync-safe tag size.
        PutBE32(body, f.declaredSize == UINT32_MAX ? uint32_t(f.data.size()) : f.declaredSize);
        body.push_back(0);
        body.push_back(0);
        Append(body, f.data);
    }
    body.resize(body.size() + layout.paddingBytes, 0);
    Bytes out = Text("ID3");
    out.push_back(layout.major);
    out.push_back(0);
    out.push_back(uint8_t(layout.flags | (layout.extendedHeader ? 0x40 : 0)));
    PutSyncSafe(out,
                uint32_t(layout.declaredSize < 0 ? int64_t(body.size()) : layout.declaredSize));
    Append(out, body);
    return out;
}

Bytes Id3v2OfSize(size_t totalBytes) {
    Id3Layout layout;
    layout.frames.push_back({"TIT2", Text(std::string("\0Title", 6)), UINT32_MAX});
    // Tag header, frame header and six bytes of text: a request below 26 still gives 26 bytes.
    const size_t used = 10 + 10 + 6;
    layout.paddingBytes = totalBytes > used ? totalBytes - used : 0;
    return Id3v2(layout);
}

Bytes Id3v1() {
    Bytes out = Text("TAG");
    const std::string title = "A title";
    out.insert(out.end(), title.begin(), title.end());
    out.resize(128, 0);
    return out;
}

// Keeps embedded zeros, provided the caller builds the string with an explicit length.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) Append(out, p);
    return out;
}

namespace {

// One folder per test process (ctest runs them side by side), removed when it ends.
struct ProcessDataDir {
    std::string path = std::string(TAVLERO_TEST_DATA_DIR) + "/engine-" + std::to_string(::getpid());
    bool made = false;
    ~ProcessDataDir() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (made) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

std::string TestDataDir() {
    static ProcessDataDir dir;
    if (!dir.made) {
        std::filesystem::create_directories(dir.path);
        // Set after creation succeeds, so a call that threw is tried again by the next one.
        dir.made = true;
    }
    return dir.path;
}

// Replaces an earlier file of the same name; empty input leaves an empty file.
std::string WriteTestFile(const std::string& name, const Bytes& bytes) {
    const std::string path = TestDataDir() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}
