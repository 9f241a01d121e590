// Tags written at test time by lame and by ffmpeg's libmp3lame (make_tagged.sh): the fields
// each setting records, the tag CRC, the gapless length against ffmpeg's gapless decode, and
// the music CRC's verdict on the file and on damaged copies of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/big_endian.h"
#include "engine/crc16.h"
#include "engine/lame_tag.h"
#include "tests/support/tsv.h"

namespace {

using Bytes = std::vector<uint8_t>;
const std::string kDir = std::string(TAVLERO_TEST_DATA_DIR) + "/tagged";

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first frame starts the file, or follows ffmpeg's ID3v2 tag.
struct Tagged {
    size_t start = 0;
    MpegHeader header;
    int frameLength = 0;
    std::optional<XingFields> xing;
    std::optional<LameTag> tag;
};

Tagged ReadTagged(const Bytes& file) {
    Tagged t;
    if (file.size() >= 10 && std::equal(file.begin(), file.begin() + 3, "ID3")) {
        t.start = 10 + ((size_t(file[6]) << 21) | (size_t(file[7]) << 14) | (size_t(file[8]) << 7) |
                        file[9]);
    }
    if (file.size() < t.start + 4) return t;
    t.frameLength = DecodeHeader(BigEndian32(file.data() + t.start), t.header);
    const std::span<const uint8_t> frame(file.data() + t.start,
                                         std::min(file.size() - t.start, size_t(t.frameLength)));
    t.xing = ReadXingFields(frame, t.header);
    t.tag = ReadLameTag(frame, t.header);
    return t;
}

MusicCrcVerdict Verdict(const Bytes& file, const Tagged& t) {
    MusicCrcInput in;
    in.everyFrameRead = true;
    in.infoFrameLength = t.frameLength;
    in.streamBytes = int64_t(file.size() - t.start);
    const int64_t span = MusicCrcSpan(*t.tag, t.frameLength, in.streamBytes);
    in.computedCrc =
        Crc16Arc(std::span<const uint8_t>(file.data() + t.start + t.frameLength, size_t(span)));
    in.bytesPerSecond = 16000;
    return JudgeMusicCrc(*t.tag, in);
}

struct Expected {
    const char* file;
    int vbrMethod;
    const char* preset;
    int abrBitrate;
    int stereoMode;
    int sourceRate;
    LameTag::TagCrcRule rule;
    bool trackGain;
};

TEST(TaggedFiles, FieldsEachSettingRecords) {
    using Rule = LameTag::TagCrcRule;
    const Expected cases[] = {
        {"abr96.mp3", 2, "ABR 96", 96, 3, 1, Rule::Lame, true},
        {"cbr128.mp3", 1, "CBR 128", 128, 3, 1, Rule::Lame, true},
        {"protected.mp3", 1, "CBR 128", 128, 3, 1, Rule::Lame, true},
        {"replaygain.mp3", 1, "CBR 128", 128, 3, 1, Rule::Lame, true},
        {"mono64.mp3", 1, "CBR 64", 64, 0, 1, Rule::Lame, true},
        {"vbr-v0.mp3", 4, "V0", 32, 3, 1, Rule::Lame, true},
        {"vbr-v2.mp3", 4, "V2", 32, 3, 1, Rule::Lame, true},
        // lame lowers -V 9 to V6 once it has resampled to 22.05 kHz.
        {"vbr-v9.mp3", 4, "V6", 8, 3, 1, Rule::Lame, true},
        // lame 3.100 maps the named presets onto the -V ones.
        {"preset-extreme.mp3", 4, "V0", 32, 3, 1, Rule::Lame, true},
        {"preset-medium.mp3", 4, "V4", 32, 3, 1, Rule::Lame, true},
        {"rate22k-vbr.mp3", 4, "V4", 8, 3, 1, Rule::Lame, true},
        {"rate32k.mp3", 1, "CBR 96", 96, 3, 1, Rule::Lame, true},
        {"rate48k.mp3", 1, "CBR 160", 160, 3, 2, Rule::Lame, true},
        // FFmpeg's writer fills the version, delay and padding, lengths and CRCs, nothing else;
        // its 190-byte rule differs from lame's span on mono and MPEG-2 frames.
        {"ffmpeg-cbr160.mp3", 0, "", 0, 0, 0, Rule::Lame, false},
        {"ffmpeg-vbr-q4.mp3", 0, "", 0, 0, 0, Rule::Lame, false},
        {"ffmpeg-mono64.mp3", 0, "", 0, 0, 0, Rule::FFmpeg, false},
        {"ffmpeg-22k.mp3", 0, "", 0, 0, 0, Rule::FFmpeg, false},
    };
    for (const Expected& c : cases) {
        const Tagged t = ReadTagged(ReadAll(kDir + "/" + c.file));
        ASSERT_TRUE(t.tag) << c.file;
        EXPECT_EQ(t.tag->vbrMethod, c.vbrMethod) << c.file;
        EXPECT_EQ(t.tag->preset, c.preset) << c.file;
        EXPECT_EQ(t.tag->abrBitrate, c.abrBitrate) << c.file;
        EXPECT_EQ(t.tag->stereoMode, c.stereoMode) << c.file;
        EXPECT_EQ(t.tag->sourceRate, c.sourceRate) << c.file;
        EXPECT_EQ(t.tag->tagCrcRule, c.rule) << c.file;
        EXPECT_EQ(t.tag->trackGain.has_value(), c.trackGain) << c.file;
    }
    // --replaygain-accurate decodes the output and stores its peak; the default does not.
    EXPECT_TRUE(ReadTagged(ReadAll(kDir + "/replaygain.mp3")).tag->peak);
    EXPECT_FALSE(ReadTagged(ReadAll(kDir + "/cbr128.mp3")).tag->peak);
}

// Gapless samples (header frames x samples per frame - delay - padding) against ffmpeg's
// decode, which trims by the same tag; where the first frame is too short for the LAME
// extension (144 bytes and less) there is no tag and ffmpeg keeps every sample.
TEST(TaggedFiles, GaplessLengthMatchesAGaplessDecode) {
    const std::vector<std::string> tooShort = {"cbr32.mp3", "rate16k-mono.mp3", "rate8k.mp3",
                                               "rate8k-mono8.mp3"};
    int checked = 0;
    for (const TsvRow& row : ReadTsv(kDir + "/decoded.tsv")) {
        const std::string& name = row.at("file");
        const Bytes file = ReadAll(kDir + "/" + name);
        const Tagged t = ReadTagged(file);
        const bool shortFrame = std::find(tooShort.begin(), tooShort.end(), name) != tooShort.end();
        ASSERT_EQ(t.tag.has_value(), !shortFrame) << name;
        if (!t.tag) continue;
        ASSERT_TRUE(t.xing && t.xing->frames) << name;
        const int64_t samples = int64_t(*t.xing->frames) * (t.header.id == 1 ? 1152 : 576) -
                                t.tag->encoderDelay - t.tag->encoderPadding;
        EXPECT_EQ(samples, std::stoll(row.at("samples"))) << name;
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

// The music CRC on each tagged file and on copies damaged as a collection's files are.
TEST(TaggedFiles, MusicCrcVerdictsOnDamagedCopies) {
    for (const char* name : {"cbr128.mp3", "vbr-v2.mp3", "mono64.mp3", "rate22k-vbr.mp3",
                             "ffmpeg-cbr160.mp3", "ffmpeg-mono64.mp3"}) {
        const Bytes file = ReadAll(kDir + "/" + name);
        const Tagged t = ReadTagged(file);
        ASSERT_TRUE(t.tag) << name;
        ASSERT_EQ(t.tag->musicLength, file.size() - t.start) << name << ": no trailing tag";
        EXPECT_EQ(Verdict(file, t).text, "intact") << name;

        Bytes changed = file;
        changed[t.start + size_t(t.frameLength) + (file.size() - t.start) / 2] ^= 0x10;
        EXPECT_EQ(Verdict(changed, t).state, MusicCrcState::Changed) << name;

        Bytes inserted = file;
        inserted.insert(inserted.begin() + long(file.size() / 2), 100, 0x55);
        EXPECT_EQ(Verdict(inserted, t).text, "100 bytes added") << name;

        const size_t kept = t.start + (file.size() - t.start) / 2;
        const Bytes cut(file.begin(), file.begin() + long(kept));
        const MusicCrcVerdict v = Verdict(cut, t);
        EXPECT_EQ(v.state, MusicCrcState::Truncated) << name;
        const int64_t missing = int64_t(t.tag->musicLength) - int64_t(kept - t.start);
        EXPECT_TRUE(v.text.starts_with("truncated: " + std::to_string(missing) + " bytes missing"))
            << name << ": " << v.text;

        // One byte of the tag changed fails its CRC.
        Bytes tagByte = file;
        tagByte[t.start + t.xing->lameOffset + 10] ^= 0x01;
        EXPECT_EQ(ReadTagged(tagByte).tag->tagCrcRule, LameTag::TagCrcRule::None) << name;
    }
}

// lame -p protects every frame: the CRC at bytes 4-5 covers header bytes 2-3 and the side
// information, and the helper must agree with lame on each audio frame.
TEST(TaggedFiles, FrameCrcOfEveryProtectedFrameMatchesLames) {
    const Bytes file = ReadAll(kDir + "/protected.mp3");
    const Tagged t = ReadTagged(file);
    ASSERT_TRUE(t.tag);
    int frames = 0;
    for (size_t at = t.start + size_t(t.frameLength); at + 4 <= file.size();) {
        MpegHeader h;
        const int length = DecodeHeader(BigEndian32(file.data() + at), h);
        ASSERT_GT(length, 0) << "at " << at;
        if (at + size_t(length) > file.size()) break;
        ASSERT_EQ(h.protectionBit, 0) << "at " << at;
        const size_t sideInfo =
            h.id == 1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
        const uint16_t stored = uint16_t((file[at + 4] << 8) | file[at + 5]);
        EXPECT_EQ(Layer3FrameCrc(file.data() + at, sideInfo), stored) << "frame at " << at;
        at += size_t(length);
        ++frames;
    }
    EXPECT_EQ(frames, int(*t.xing->frames));
}

}  // namespace
