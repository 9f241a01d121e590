// The Xing/Info header and the LAME extension read from frames laid out by the frame writer:
// every field, the place of the tag in each layout, both tag-CRC rules, and hostile frames.

#include "engine/lame_tag.h"

#include <gtest/gtest.h>

#include "frame_writer.h"

namespace {

// The header is encoded from the layout and decoded again, so the tests hand the readers the same
// struct a scanned file would give. A header that does not decode is recorded as a failure, but
// the function still returns: it has a value to return, so gtest's ASSERT macros cannot be used in
// it.
MpegHeader HeaderOf(const FrameSpec& layout) {
    MpegHeader h;
    EXPECT_GT(DecodeHeader(HeaderWord(layout), h), 0);
    return h;
}

// A first frame holding the Xing part and `lame` at their place, the tag CRC stamped.
Bytes TagFrame(const FrameSpec& layout, uint32_t flags, const LameFields& lame,
               TagCrcWriter writer = TagCrcWriter::Lame, const std::string& mark = "Info") {
    // The mark's place depends on version and channel count: byte 36 for MPEG-1 stereo, 21 for
    // MPEG-1 mono and MPEG-2 stereo, 13 for mono at the lower rates.
    const size_t at = XingMarkOffset(HeaderOf(layout));
    const Bytes xing = XingFieldsPayload(mark, flags, 200, 83000, 78);
    Bytes frame = FrameWithPayload(layout, Concat({xing, LamePayload(lame)}), at);
    // Stamping comes last because the CRC covers the bytes before it; a later change to them would
    // make the tag fail. The extension starts right after the Xing part, whose size varies with
    // the flags.
    StampTagCrc(frame, at + xing.size(), writer);
    return frame;
}

// The header comes from the layout, not from the frame's own bytes, so a test may damage or
// shorten the frame and still have it read under the intended layout.
std::optional<LameTag> Read(const Bytes& frame, const FrameSpec& layout) {
    return ReadLameTag(frame, HeaderOf(layout));
}

// Stored values are chosen so that neighbouring bit fields differ; a wrong shift, mask or byte
// order then shows up as a wrong value.
TEST(LameTag, EveryFieldAsStored) {
    LameFields s;
    s.version = "LAME3.99r";
    s.revisionAndMethod = 0x13;  // revision 1, VBR (rh)
    // Stored in units of 100 Hz, so 170 reads as 17000.
    s.lowpass = 170;
    // Fixed point with 23 fraction bits: 0x600000 / 0x800000 = 0.75.
    s.peak = 0x00600000;                // 0.75
    // From the top: three bits of name (1), three of originator (3), the sign bit 0x200, then nine
    // bits of tenths of a dB. The sign is separate from the size, so 63 with the sign set is -6.3.
    s.trackGain = 0x2C00 | 0x200 | 63;  // radio, automatic, -6.3 dB
    s.albumGain = 0x4400 | 12;          // audiophile, artist, +1.2 dB
    s.athByte = 0xD5;                   // type 5; nspsytune, nogap both ways
    s.bitrate = 255;
    // Delay and padding are 12 bits each and share three bytes, AB C1 23 here, so the middle byte
    // must be split between them.
    s.delay = 0xABC;
    s.padding = 0x123;
    // 0xEE is 11 1 011 10 in binary: source rate 3, unwise 1, stereo mode 3, noise shaping 2, the
    // last in the lowest bits.
    s.modeByte = 0xEE;  // shaping 2, stereo mode 3, unwise, source over 48 kHz
    // Sign and magnitude in steps of 1.5 dB: the top bit makes it negative and 3 * 1.5 = 4.5. Read
    // as two's complement it would be -125 steps.
    s.mp3Gain = 0x83;   // -4.5 dB
    // The preset takes the low 11 bits and the surround code the three above them, so both must be
    // masked apart.
    s.presetWord = uint16_t((5 << 11) | 1001);
    s.musicLength = 0x01020304;
    s.musicCrc = 0xBEEF;
    FrameSpec layout;
    const std::optional<LameTag> tag = Read(TagFrame(layout, 0x0F, s), layout);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->version, "LAME3.99r");
    EXPECT_EQ(tag->revision, 1);
    EXPECT_EQ(tag->vbrMethod, 3);
    EXPECT_EQ(tag->lowpassHz, 17000);
    ASSERT_TRUE(tag->peak);
    EXPECT_DOUBLE_EQ(*tag->peak, 0.75);
    ASSERT_TRUE(tag->trackGain);
    EXPECT_EQ(tag->trackGain->name, 1);
    EXPECT_EQ(tag->trackGain->originator, 3);
    EXPECT_DOUBLE_EQ(tag->trackGain->db, -6.3);
    ASSERT_TRUE(tag->albumGain);
    EXPECT_EQ(tag->albumGain->name, 2);
    EXPECT_EQ(tag->albumGain->originator, 1);
    EXPECT_DOUBLE_EQ(tag->albumGain->db, 1.2);
    EXPECT_EQ(tag->athType, 5);
    EXPECT_EQ(tag->athFlags, 0xD);
    EXPECT_EQ(AthFlagsText(tag->athFlags),
              "nspsytune, nogap: next continues, nogap: continued from previous");
    EXPECT_EQ(tag->abrBitrate, 255);
    EXPECT_EQ(tag->encoderDelay, 0xABC);
    EXPECT_EQ(tag->encoderPadding, 0x123);
    EXPECT_EQ(tag->noiseShaping, 2);
    EXPECT_EQ(tag->stereoMode, 3);
    EXPECT_TRUE(tag->unwise);
    EXPECT_EQ(tag->sourceRate, 3);
    EXPECT_DOUBLE_EQ(tag->mp3GainDb, -4.5);
    EXPECT_EQ(tag->surround, 5);
    EXPECT_EQ(tag->presetCode, 1001);
    EXPECT_EQ(tag->preset, "standard");
    EXPECT_EQ(tag->musicLength, 0x01020304u);
    EXPECT_EQ(tag->musicCrc, 0xBEEF);
    EXPECT_EQ(tag->tagCrcRule, LameTag::TagCrcRule::Lame);
    EXPECT_EQ(TagCrcText(*tag), "OK");
}

// A peak or gain that was not set must come back as an empty optional, so that callers can tell it
// from a real zero. The lowpass has no such state and stays a plain 0.
TEST(LameTag, UnsetFieldsAndShortVersions) {
    LameFields s;
    s.version = "Lavf";
    s.lowpass = 0;
    s.modeByte = 0;
    FrameSpec layout;
    const std::optional<LameTag> tag = Read(TagFrame(layout, 0x0F, s), layout);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->version, "Lavf") << "trailing zero bytes dropped";
    EXPECT_FALSE(tag->peak);
    EXPECT_FALSE(tag->trackGain);
    EXPECT_FALSE(tag->albumGain);
    EXPECT_EQ(tag->lowpassHz, 0);
    EXPECT_FALSE(tag->unwise);
    EXPECT_EQ(tag->preset, "");
    EXPECT_DOUBLE_EQ(tag->mp3GainDb, 0);
}

// One row of the layout table: how the frame is written, then where the extension must be found
// and which CRC rule the reader must report. The reported rule may differ from the writer, since
// both can hash the same bytes.
struct LayoutCase {
    const char* what;
    FrameSpec layout;
    uint32_t flags;
    TagCrcWriter writer;
    size_t lameOffset;  // from the frame start
    LameTag::TagCrcRule rule;
};

// The rates are indexes into the MPEG header tables, not values in Hz or kbit/s. Mode 3 is mono
// and mode 1 is joint stereo.
FrameSpec Layout(Version v, int mode, int sampleRateIndex, int bitrateIndex, bool crc = false) {
    FrameSpec s;
    s.version = v;
    s.mode = mode;
    s.sampleRateIndex = sampleRateIndex;
    s.bitrateIndex = bitrateIndex;
    s.crc = crc;
    return s;
}

// LAME's rule hashes from the frame start up to the stored CRC, 34 bytes into the extension;
// FFmpeg's always takes 190 bytes. At offset 156 the two meet, as 156 + 34 = 190, and the reader
// then reports Lame. At 141 LAME's span is only 175 bytes, so the rules can be told apart.
TEST(LameTag, PlaceAndTagCrcRuleByLayout) {
    using Rule = LameTag::TagCrcRule;
    // The bitrates leave room for the whole 190-byte span in each of these frames. The shortest is
    // the MPEG-2 mono one: 72 * 64000 / 24000 = 192 bytes.
    const FrameSpec stereo1 = Layout(Version::Mpeg1, 1, 0, 9);
    const FrameSpec mono1 = Layout(Version::Mpeg1, 3, 0, 5);
    const FrameSpec stereo2 = Layout(Version::Mpeg2, 1, 0, 8);
    const FrameSpec mono2 = Layout(Version::Mpeg2, 3, 1, 8);
    const FrameSpec mono25 = Layout(Version::Mpeg25, 3, 2, 4);  // 8 kHz, 32 kbit/s
    const FrameSpec protected1 = Layout(Version::Mpeg1, 1, 0, 9, true);
    // Expected offsets are the mark's place plus the fields present: mark 4, flags 4, frames 4,
    // bytes 4, table 100, quality 4. For MPEG-1 stereo that is 36 + 120 = 156; without the table
    // it is 56, and with no fields 36 + 8 = 44.
    const LayoutCase cases[] = {
        {"MPEG-1 stereo, every flag", stereo1, 0x0F, TagCrcWriter::Lame, 156, Rule::Lame},
        {"MPEG-1 stereo, FFmpeg's writer: the same 190 bytes", stereo1, 0x0F, TagCrcWriter::FFmpeg,
         156, Rule::Lame},
        {"no quality field", stereo1, 0x07, TagCrcWriter::Lame, 152, Rule::Lame},
        {"no table of contents", stereo1, 0x0B, TagCrcWriter::Lame, 56, Rule::Lame},
        {"flags 0", stereo1, 0x00, TagCrcWriter::Lame, 44, Rule::Lame},
        {"protection bit set: the tag does not move", protected1, 0x0F, TagCrcWriter::Lame, 156,
         Rule::Lame},
        {"MPEG-1 mono", mono1, 0x0F, TagCrcWriter::Lame, 141, Rule::Lame},
        {"MPEG-1 mono, FFmpeg's writer", mono1, 0x0F, TagCrcWriter::FFmpeg, 141, Rule::FFmpeg},
        {"MPEG-2 stereo", stereo2, 0x0F, TagCrcWriter::Lame, 141, Rule::Lame},
        {"MPEG-2 stereo, FFmpeg's writer", stereo2, 0x0F, TagCrcWriter::FFmpeg, 141, Rule::FFmpeg},
        {"MPEG-2 mono", mono2, 0x0F, TagCrcWriter::Lame, 133, Rule::Lame},
        {"MPEG-2.5 mono, FFmpeg's writer", mono25, 0x0F, TagCrcWriter::FFmpeg, 133, Rule::FFmpeg},
    };
    for (const LayoutCase& c : cases) {
        const Bytes frame = TagFrame(c.layout, c.flags, LameFields{}, c.writer);
        ASSERT_EQ(frame.size(), size_t(FrameLength(c.layout))) << c.what;
        const std::optional<XingFields> xing = ReadXingFields(frame, HeaderOf(c.layout));
        ASSERT_TRUE(xing) << c.what;
        EXPECT_TRUE(xing->info) << c.what;
        EXPECT_EQ(xing->lameOffset, c.lameOffset) << c.what;
        // A field whose flag is clear must be absent, not zero; its bytes are not in the frame
        // either, which is why the extension moves.
        EXPECT_EQ(xing->frames.has_value(), bool(c.flags & 1)) << c.what;
        EXPECT_EQ(xing->quality.has_value(), bool(c.flags & 8)) << c.what;
        const std::optional<LameTag> tag = Read(frame, c.layout);
        ASSERT_TRUE(tag) << c.what;
        EXPECT_EQ(tag->tagCrcRule, c.rule) << c.what;
        // 1200 is the writer's default padding. Finding it shows that the fields were read from
        // the right offset, not merely that a version text was found.
        EXPECT_EQ(tag->encoderPadding, 1200) << c.what;

        // One byte changed anywhere in the hashed span fails both rules.
        Bytes changed = frame;
        // Byte 12 of the extension lies in the peak, past the version text, so the tag is still
        // recognised and only its CRC verdict changes.
        changed[c.lameOffset + 12] ^= 0x40;
        const std::optional<LameTag> bad = Read(changed, c.layout);
        ASSERT_TRUE(bad) << c.what;
        EXPECT_EQ(bad->tagCrcRule, Rule::None) << c.what;
        EXPECT_EQ(TagCrcText(*bad), "mismatch") << c.what;
    }
}

TEST(LameTag, FFmpegRuleCountsBytesPastAShortFrameAsZeros) {
    // MPEG-2.5 mono at 8 kbit/s: 72 bytes, so the 190 bytes run past its end.
    const FrameSpec tiny = Layout(Version::Mpeg25, 3, 2, 1);
    // The flags ask for frames and bytes only, so the tag fits: 13 + 16 + 36 = 65 of the 72 bytes.
    // A table of contents would not leave room for it.
    ASSERT_EQ(FrameLength(tiny), 72);
    Bytes frame = TagFrame(tiny, 0x03, LameFields{}, TagCrcWriter::FFmpeg, "Xing");
    ASSERT_EQ(frame.size(), 72u);
    std::optional<LameTag> tag = Read(frame, tiny);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->tagCrcRule, LameTag::TagCrcRule::FFmpeg);
    EXPECT_EQ(TagCrcText(*tag), "OK (FFmpeg layout)");
    frame.back() ^= 1;  // past the tag, still inside the 190 bytes
    tag = Read(frame, tiny);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->tagCrcRule, LameTag::TagCrcRule::None);
}

// Frames a reader could run past: each is given exactly as many bytes as it has, so ASan
// stops any read out of range.
TEST(LameTag, HostileFramesNeverReadOutOfRange) {
    const FrameSpec layout;
    const Bytes whole = TagFrame(layout, 0x0F, LameFields{});
    const MpegHeader header = HeaderOf(layout);
    // The Xing part ends at byte 156 and the 36-byte extension at 192. Each reader must give
    // nothing until its part is complete, so between 156 and 191 bytes there are Xing fields but
    // no tag.
    for (size_t size = 0; size <= 200; ++size) {
        const Bytes cut(whole.begin(), whole.begin() + long(size));
        const std::optional<LameTag> tag = ReadLameTag(cut, header);
        EXPECT_EQ(tag.has_value(), size >= 192) << size << " bytes";
        const std::optional<XingFields> xing = ReadXingFields(cut, header);
        EXPECT_EQ(xing.has_value(), size >= 156) << size << " bytes";
    }

    struct Case {
        const char* what;
        Bytes payload;
        bool tag;
    };
    // With the 32 bytes below, the extension has its full 36 bytes. The "LAME" text alone makes
    // the reader accept it; the same length of zeros or 0xFF bytes is refused.
    Bytes garbage = Text("LAME");
    for (int i = 0; i < 32; ++i) garbage.push_back(uint8_t(0xFF - 7 * i));
    const Case cases[] = {
        {"LAME followed by garbage", Concat({XingFieldsPayload("Xing", 0x0F), garbage}), true},
        {"no mark", Concat({Text("Xinf"), Bytes(200, 0x0F)}), false},
        {"zeros after the Xing part (an encoder without the extension)",
         Concat({XingFieldsPayload("Xing", 0x0F), Bytes(36, 0)}), false},
        {"binary after the Xing part", Concat({XingFieldsPayload("Xing", 0x0F), Bytes(36, 0xFF)}),
         false},
        {"flags promising every field, huge counts",
         Concat({Text("Xing"), Bytes{0xFF, 0xFF, 0xFF, 0xFF}, Bytes(150, 0xFF)}), false},
    };
    for (const Case& c : cases) {
        // 36 is the mark's place in the default MPEG-1 stereo layout.
        const Bytes frame = FrameWithPayload(layout, c.payload, 36);
        const std::optional<LameTag> tag = ReadLameTag(frame, header);
        EXPECT_EQ(tag.has_value(), c.tag) << c.what;
        // Accepting a tag says nothing about its contents: garbage is returned as a tag, but with
        // no CRC rule matching.
        if (tag) {
            EXPECT_EQ(tag->tagCrcRule, LameTag::TagCrcRule::None) << c.what;
        }
    }
}

// Codes 8 to 320 are bitrates. From 410 to 500 in tens they are V levels, (500 - code) / 10, so
// 460 is V4; 455 falls between two levels and is shown as a bare number.
TEST(LameTag, PresetTexts) {
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {8, "ABR 8"},
        {128, "ABR 128"},
        {320, "ABR 320"},
        {410, "V9"},
        {460, "V4"},
        {500, "V0"},
        {455, "preset 455"},
        {1000, "r3mix"},
        {1003, "insane"},
        {1004, "standard fast"},
        {1006, "medium"},
        {1007, "medium fast"},
        {1008, "preset 1008"},
        {7, "preset 7"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(PresetText(code, 2), text) << code;
    // lame keeps a CBR file's bitrate in the same field.
    EXPECT_EQ(PresetText(128, 1), "CBR 128");
    // Method 8 is two-pass CBR and must be worded like method 1.
    EXPECT_EQ(PresetText(192, 8), "CBR 192");
    // The method matters only for codes in the bitrate range; a V level keeps its name even with a
    // CBR method.
    EXPECT_EQ(PresetText(500, 1), "V0");
}

// Codes with no meaning must still give a text that holds the number, so an odd tag can be shown
// instead of failing the lookup.
TEST(LameTag, CodedFieldTexts) {
    EXPECT_EQ(VbrMethodText(1), "CBR");
    EXPECT_EQ(VbrMethodText(4), "VBR (mtrh)");
    EXPECT_EQ(VbrMethodText(9), "ABR (two-pass)");
    EXPECT_EQ(VbrMethodText(7), "reserved (7)");
    EXPECT_EQ(VbrMethodText(15), "reserved (15)");
    EXPECT_EQ(StereoModeText(0), "mono");
    EXPECT_EQ(StereoModeText(3), "joint stereo");
    EXPECT_EQ(StereoModeText(7), "undefined");
    EXPECT_EQ(SourceRateText(1), "44.1 kHz");
    EXPECT_EQ(SourceRateText(3), "over 48 kHz");
    EXPECT_EQ(GainNameText(2), "audiophile");
    EXPECT_EQ(GainNameText(5), "reserved (5)");
    EXPECT_EQ(GainOriginatorText(4), "RMS average");
    EXPECT_EQ(GainOriginatorText(6), "reserved (6)");
    EXPECT_EQ(AthFlagsText(0), "");
    EXPECT_EQ(AthFlagsText(3), "nspsytune, nssafejoint");
}

struct VerdictCase {
    const char* what;
    uint32_t musicLength;
    uint16_t musicCrc;
    // In order: whether the whole stream was read, the length of the tag's own frame, the stream
    // length with that frame, the CRC computed over the audio, and bytes per second, where 0 means
    // unknown.
    MusicCrcInput input;
    MusicCrcState state;
    const char* text;
};

TEST(MusicCrc, Verdicts) {
    // Length is judged before the CRC: a cut or longer stream is reported by its byte difference,
    // here 100000 - 60000 = 40000, and 40000 / 16000 gives the 2.5 s. A partial read gives no
    // verdict even when the CRC is equal. The last row would otherwise count as bytes added, so
    // the unfilled tag must be recognised first.
    const VerdictCase cases[] = {
        {"every byte there, CRC equal",
         100000,
         0x1234,
         {true, 417, 100000, 0x1234, 16000},
         MusicCrcState::Intact,
         "intact"},
        {"same length, CRC differs",
         100000,
         0x1234,
         {true, 417, 100000, 0x1235, 16000},
         MusicCrcState::Changed,
         "changed after encoding (same length)"},
        {"cut",
         100000,
         0x1234,
         {true, 417, 60000, 0x9999, 16000},
         MusicCrcState::Truncated,
         "truncated: 40000 bytes missing (about 2.5 s)"},
        {"cut, no rate known",
         100000,
         0x1234,
         {true, 417, 60000, 0x9999, 0},
         MusicCrcState::Truncated,
         "truncated: 40000 bytes missing"},
        {"bytes inserted",
         100000,
         0x1234,
         {true, 417, 100100, 0x9999, 16000},
         MusicCrcState::BytesAdded,
         "100 bytes added"},
        {"partial read",
         100000,
         0x1234,
         {false, 417, 100000, 0x1234, 16000},
         MusicCrcState::NotChecked,
         "not checked (partial read)"},
        {"never filled",
         417,
         0,
         {true, 417, 100000, 0x9999, 16000},
         MusicCrcState::NeverFilled,
         "tag never filled"},
    };
    for (const VerdictCase& c : cases) {
        LameTag tag;
        tag.musicLength = c.musicLength;
        tag.musicCrc = c.musicCrc;
        const MusicCrcVerdict v = JudgeMusicCrc(tag, c.input);
        EXPECT_EQ(v.state, c.state) << c.what;
        EXPECT_EQ(v.text, c.text) << c.what;
    }
}

// A writer that reserved the tag before the audio and never came back: zero frames, a music
// length of the Info frame alone, CRC 0. Whatever the stream then holds, that is the verdict.
TEST(MusicCrc, ATagNeverFilledFromTheFrameWriter) {
    const FrameSpec layout;
    const int length = FrameLength(layout);
    LameFields s;
    // The stored music length includes the tag's own frame, so a length equal to that frame means
    // no audio was counted.
    s.musicLength = uint32_t(length);
    const size_t at = XingMarkOffset(HeaderOf(layout));
    const Bytes xing = XingFieldsPayload("Info", 0x0F, 0, uint32_t(length), 0);
    Bytes frame = FrameWithPayload(layout, Concat({xing, LamePayload(s)}), at);
    StampTagCrc(frame, at + xing.size(), TagCrcWriter::Lame);
    const std::optional<XingFields> fields = ReadXingFields(frame, HeaderOf(layout));
    ASSERT_TRUE(fields && fields->frames);
    EXPECT_EQ(*fields->frames, 0u);
    const std::optional<LameTag> tag = Read(frame, layout);
    ASSERT_TRUE(tag);
    // The tag CRC is valid here, so it cannot be what gives the unfilled tag away; it vouches for
    // the tag's bytes, not for the music fields being final.
    EXPECT_TRUE(tag->tagCrcOk());
    // The stream is 50 frame lengths long and its CRC is not zero, so a plain comparison of
    // lengths would say that bytes were added.
    const MusicCrcVerdict v =
        JudgeMusicCrc(*tag, {true, length, 50 * int64_t(length), 0x1234, 16000});
    EXPECT_EQ(v.state, MusicCrcState::NeverFilled);
    EXPECT_EQ(v.text, "tag never filled");
}

// The music CRC starts after the tag's frame, so its length is taken off the smaller of the stored
// and actual lengths: 10000 - 417 = 9583, also when the stream runs on to 12000.
TEST(MusicCrc, SpanEndsAtTheStoredLengthOrTheStreamsEnd) {
    LameTag tag;
    tag.musicLength = 10000;
    EXPECT_EQ(MusicCrcSpan(tag, 417, 10000), 10000 - 417);
    EXPECT_EQ(MusicCrcSpan(tag, 417, 12000), 10000 - 417);
    EXPECT_EQ(MusicCrcSpan(tag, 417, 5000), 5000 - 417);
    // A stream shorter than the tag's own frame gives an empty span, not 100 - 417 = -317.
    EXPECT_EQ(MusicCrcSpan(tag, 417, 100), 0);
}

}  // namespace
