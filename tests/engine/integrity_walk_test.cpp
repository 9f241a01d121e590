// The integrity report of made streams: exact figures, frame CRCs and the problems found.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/encoder_estimate.h"
#include "engine/integrity_scan.h"
#include "engine/mp3_file.h"
#include "engine/mp3_texts.h"
#include "frame_writer.h"
#include "walk_bytes.h"

namespace {

using tavlero_test::ReportOf;

// The frame CRC computed bit by bit, apart from the engine's table.
uint16_t BitwiseCrc(const uint8_t* bytes, size_t n, uint16_t crc) {
    for (size_t i = 0; i < n; ++i) {
        // Bits go in from the highest down. The register shifts left, and the polynomial is
        // applied when the bit shifted out differs from the incoming one: from 0xFFFF, a 1 gives
        // 0xFFFE and a 0 gives 0xFFFE ^ 0x8005 = 0x7FFB.
        for (int bit = 7; bit >= 0; --bit) {
            const bool in = ((bytes[i] >> bit) & 1) != 0;
            // Taken before the shift, which drops this bit.
            const bool top = (crc & 0x8000) != 0;
            crc = uint16_t(crc << 1);
            if (in != top) crc ^= 0x8005;
        }
    }
    // The register is returned as it stands, so a later call can continue from it over bytes that
    // are not adjacent.
    return crc;
}

// Size of the Layer III side information, which depends on the version and on mono (mode 3) or two
// channels. The CRC covers exactly this many bytes after its own field.
size_t SideBytes(const FrameSpec& s) {
    const bool mono = s.mode == 3;
    return s.version == Version::Mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
}

// `count` protected frames, each with the CRC its header and side information give.
Bytes ProtectedFrames(FrameSpec s, int count) {
    s.crc = true;
    Bytes one = Frame(s);
    // The CRC starts from 0xFFFF and covers header bytes 2 and 3. It then skips its own field at
    // bytes 4 and 5 and goes on with the side information from byte 6.
    uint16_t crc = BitwiseCrc(&one[2], 2, 0xFFFF);
    crc = BitwiseCrc(&one[6], SideBytes(s), crc);
    // Stored high byte first.
    one[4] = uint8_t(crc >> 8);
    one[5] = uint8_t(crc);
    Bytes out;
    // The frames are identical, so one CRC is right for all of them.
    for (int i = 0; i < count; ++i) Append(out, one);
    return out;
}

// Keeps the report's order, so a comparison checks the sorting as well as which problems are
// present.
std::vector<std::string> Kinds(const IntegrityReport& r) {
    std::vector<std::string> kinds;
    for (const Problem& p : r.problems) kinds.push_back(p.kind);
    return kinds;
}

// Playing time in milliseconds: 100 frames of 1152 samples at 44100 Hz give about 2612.24.
double Ms(int frames, int samples, int rate) { return frames * samples * 1000.0 / rate; }

TEST(IntegrityExact, FramesDurationAndBitrate) {
    const FrameSpec cbr;  // MPEG-1, 44.1 kHz, 128 kbit/s: 417-byte frames
    FrameSpec at48k;
    // 144 * 128000 / 48000 is exactly 384, while at 44100 Hz the same bitrate gives 417.96, cut to
    // 417.
    at48k.sampleRateIndex = 1;  // 384-byte frames
    // Ones in the side information of identical frames make a chain of false headers inside
    // them, where the walk would resync after a change of channels.
    FrameSpec plain;
    plain.fillOnes = false;
    FrameSpec mono = plain;
    mono.mode = 3;
    const FrameSpec lsf = [] {
        FrameSpec s;
        s.version = Version::Mpeg2;  // 22.05 kHz, 576 samples a frame
        s.bitrateIndex = 12;         // 128 kbit/s: 417-byte frames
        return s;
    }();
    // The payload goes at byte 36, after 4 header bytes and 32 of side information. Its frame
    // count of 99 leaves out the Xing frame itself, while its byte count covers all 100 frames.
    const Bytes xing = FrameWithPayload(cbr, XingPayload(99, 0x0F, 100 * 417), 36);
    struct Case {
        const char* what;
        Bytes data;
        int64_t frames;
        double ms;
        int64_t audioBytes;
    };
    // Expected frames, time and bytes cover audio only: a Xing frame and tags add to none of them.
    // When the sample rate changes, the durations of the two parts are added, since no single rate
    // fits the whole stream.
    const Case cases[] = {
        {"the first frame is audio and counted", Frames(cbr, 100), 100, Ms(100, 1152, 44100),
         100 * 417},
        {"a Xing frame is not audio", Concat({xing, Frames(cbr, 99)}), 99, Ms(99, 1152, 44100),
         99 * 417},
        {"the sample rate changes halfway: each half at its own rate",
         Concat({Frames(cbr, 50), Frames(at48k, 50)}), 100,
         Ms(50, 1152, 44100) + Ms(50, 1152, 48000), 50 * 417 + 50 * 384},
        {"stereo to mono and back",
         Concat({Frames(plain, 30), Frames(mono, 30), Frames(plain, 30)}), 90, Ms(90, 1152, 44100),
         90 * 417},
        {"MPEG-2 frames hold 576 samples", Frames(lsf, 80), 80, Ms(80, 576, 22050), 80 * 417},
        {"a second ID3v2 tag is no junk",
         Concat({Id3v2OfSize(1000), Id3v2OfSize(300), Frames(cbr, 40)}), 40, Ms(40, 1152, 44100),
         40 * 417},
        {"an ID3v1 tag is no audio", Concat({Frames(cbr, 40), Id3v1()}), 40, Ms(40, 1152, 44100),
         40 * 417},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IntegrityReport r = ReportOf(c.data);
        EXPECT_EQ(r.exact.audioFrames, c.frames);
        EXPECT_NEAR(r.exact.durationMs, c.ms, 1e-6);
        // Bits per millisecond are the same as kbit/s: 41700 bytes over 2612.24 ms give about
        // 127.7, slightly under the nominal 128 because no frame here is padded.
        EXPECT_NEAR(r.exact.bitrateKbps, double(c.audioBytes) * 8.0 / c.ms, 1e-6);
        // Changes of rate or channels and extra tags are all legitimate, so none may be reported
        // as a problem.
        EXPECT_EQ(Kinds(r), std::vector<std::string>{});
        EXPECT_EQ(r.frameCrc.protectedFrames, 0);
    }
}

TEST(IntegrityExact, ARateChangeIsNoLostSyncButRealJunkIs) {
    FrameSpec at48k;
    at48k.sampleRateIndex = 1;
    const Bytes data =
        Concat({Frames(FrameSpec{}, 20), Frames(at48k, 20), Bytes(33, 0x55), Frames(at48k, 20)});
    const IntegrityReport r = ReportOf(data);
    EXPECT_EQ(r.exact.audioFrames, 60);
    // The change of rate at byte 8340 must leave no entry. Only the 33 junk bytes at 8340 + 7680 =
    // 16020 count.
    ASSERT_EQ(r.firstSyncErrorOffsets.size(), 1u);
    EXPECT_EQ(r.firstSyncErrorOffsets[0], 20 * 417 + 20 * 384);
}

TEST(IntegrityFrameCrc, ProtectedFrames) {
    const FrameSpec s;  // 417-byte frames, the CRC at bytes 4-5, side information from 6
    struct Case {
        const char* what;
        size_t byteChanged;  // in the whole stream; SIZE_MAX: none
        std::vector<int64_t> offsets;
    };
    // Together the cases mark out what the CRC covers: bytes 2 and 3 of the header and bytes 6 to
    // 37 of the frame. A changed stored CRC fails just like changed data, and byte 200 is main
    // data, where a change goes unnoticed.
    const Case cases[] = {
        {"intact", SIZE_MAX, {}},
        {"a side-information byte of frame 10", 10 * 417 + 6 + 5, {10 * 417}},
        {"the last side-information byte of frame 3", 3 * 417 + 6 + 31, {3 * 417}},
        {"the stored CRC of frame 7", 7 * 417 + 4, {7 * 417}},
        {"header byte 3 of frame 5 (the copyright bit)", 5 * 417 + 3, {5 * 417}},
        {"the first frame", 6, {0}},
        {"main data is not covered", 12 * 417 + 200, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes data = ProtectedFrames(s, 40);
        if (c.byteChanged != SIZE_MAX) data[c.byteChanged] ^= 0x08;
        const IntegrityReport r = ReportOf(data);
        EXPECT_EQ(r.frameCrc.protectedFrames, 40);
        EXPECT_EQ(r.frameCrc.errors, int64_t(c.offsets.size()));
        EXPECT_EQ(r.frameCrc.firstErrorOffsets, c.offsets);
        if (!c.offsets.empty()) {
            ASSERT_FALSE(r.problems.empty());
            EXPECT_EQ(r.problems[0].kind, "frameCrc");
            EXPECT_EQ(r.problems[0].severity, ProblemSeverity::Error);
            EXPECT_EQ(r.problems[0].offset, c.offsets[0]);
        }
    }
}

TEST(IntegrityFrameCrc, ProtectedMonoAndMpeg2FramesAndTheFirstFewOffsets) {
    FrameSpec mono;
    mono.mode = 3;
    FrameSpec lsf;
    lsf.version = Version::Mpeg2;
    lsf.bitrateIndex = 12;
    // The two layouts have 17 bytes of side information each, against 32 for the frames above, so
    // a wrong length would make intact frames fail too.
    for (const FrameSpec& s : {mono, lsf}) {
        Bytes data = ProtectedFrames(s, 30);
        const size_t length = size_t(FrameLength(s));
        // Changes the second side information byte of frames 2, 4 and so on up to 28, which makes
        // 14 errors.
        for (size_t frame = 2; frame < 30; frame += 2) data[frame * length + 7] ^= 1;
        const IntegrityReport r = ReportOf(data);
        EXPECT_EQ(r.frameCrc.protectedFrames, 30);
        EXPECT_EQ(r.frameCrc.errors, 14);
        ASSERT_FALSE(r.frameCrc.firstErrorOffsets.empty());
        EXPECT_LT(r.frameCrc.firstErrorOffsets.size(), 14u);  // only the first few
        EXPECT_EQ(r.frameCrc.firstErrorOffsets[0], int64_t(2 * length));
        EXPECT_EQ(r.frameCrc.firstErrorOffsets[1], int64_t(4 * length));
    }
}

TEST(IntegrityProblems, EachKindWithItsSeverityOffsetAndText) {
    const FrameSpec s;
    const Bytes frame = Frame(s);
    // 100 of 417 bytes are left, hence the 317 missing in the expected text.
    const Bytes cut(frame.begin(), frame.begin() + 100);
    FrameSpec layer2;
    layer2.layer = 2;
    layer2.mode = 0;
    layer2.modeExtension = 0;
    const Bytes tag = Id3v2OfSize(1000);
    // Flags 0x03 announce only the frame and byte counts. Both are far too high here, yet a single
    // problem is expected, worded by frames.
    const Bytes claimsMore = FrameWithPayload(s, XingPayload(500, 0x03, 501 * 417), 36);
    // The frame count is right and only the byte count is wrong: 83400 against the 41700 bytes of
    // 100 frames.
    const Bytes claimsMoreBytes = FrameWithPayload(s, XingPayload(99, 0x03, 200 * 417), 36);
    struct Case {
        const char* what;
        Bytes data;
        std::string name;
        std::string kind;
        ProblemSeverity severity;
        int64_t offset;
        std::string text;
    };
    // Each stream must give exactly one problem. Offsets count from the start of the file, so junk
    // behind tags of 1000 and 500 bytes is reported at 1500. Two leftover bytes are a cut frame
    // when they look like the start of a header (FF FB), and lost sync otherwise. Layer II is a
    // warning only under an .mp3 name, in either letter case. The times follow from 1152 samples a
    // frame: 500 frames last 13.06 s and 99 last 2.59 s.
    const Case cases[] = {
        {"junk before the audio", Concat({Bytes(300, 'j'), Frames(s, 50)}), "a.mp3",
         "junkBeforeAudio", ProblemSeverity::Warning, 0, "300 octets inconnus avant l'audio"},
        {"junk after a leading tag", Concat({tag, Bytes(7, 0), Frames(s, 50)}), "a.mp3",
         "junkBeforeAudio", ProblemSeverity::Warning, 1000, "7 octets inconnus avant l'audio"},
        {"junk after two leading tags", Concat({tag, Id3v2OfSize(500), Bytes(9, 1), Frames(s, 50)}),
         "a.mp3", "junkBeforeAudio", ProblemSeverity::Warning, 1500,
         "9 octets inconnus avant l'audio"},
        {"sync lost", Concat({Frames(s, 20), Bytes(50, 'x'), Frames(s, 30)}), "a.mp3", "syncErrors",
         ProblemSeverity::Warning, 20 * 417,
         "1 erreur de synchronisation, la première à l'octet 8340"},
        {"a cut last frame", Concat({Frames(s, 20), cut}), "a.mp3", "truncatedFrame",
         ProblemSeverity::Warning, 20 * 417, "Dernière trame tronquée : 317 octets manquants"},
        {"a last frame cut inside its header", Concat({Frames(s, 20), Bytes{0xFF, 0xFB}}), "a.mp3",
         "truncatedFrame", ProblemSeverity::Warning, 20 * 417,
         "Dernière trame tronquée : il ne reste que 2 octets de son en-tête"},
        {"two junk bytes at the end are no frame", Concat({Frames(s, 20), Bytes{0x12, 0x34}}),
         "a.mp3", "syncErrors", ProblemSeverity::Warning, 20 * 417,
         "1 erreur de synchronisation, la première à l'octet 8340"},
        {"Layer II under a .mp3 name", Frames(layer2, 40), "song.MP3", "layer",
         ProblemSeverity::Warning, 0,
         "Flux MPEG Layer II sous un nom .mp3 : les statistiques Layer III et l'estimation de "
         "l'encodeur ne s'appliquent pas"},
        {"Layer II under its own name", Frames(layer2, 40), "song.mp2", "layer",
         ProblemSeverity::Info, 0,
         "Flux MPEG Layer II : les statistiques Layer III et l'estimation de l'encodeur ne "
         "s'appliquent pas"},
        {"a header that counts more frames", Concat({claimsMore, Frames(s, 99)}), "a.mp3",
         "headerMismatch", ProblemSeverity::Warning, 0,
         "L'en-tête Xing annonce 13,1 s (500 trames), le flux en contient 2,6 s (99 trames)"},
        {"a header that counts more bytes", Concat({claimsMoreBytes, Frames(s, 99)}), "a.mp3",
         "headerMismatch", ProblemSeverity::Warning, 0,
         "L'en-tête Xing annonce 83400 octets, le flux en contient 41700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IntegrityReport r = ReportOf(c.data, c.name);
        ASSERT_EQ(r.problems.size(), 1u) << r.problems[0].kind;
        EXPECT_EQ(r.problems[0].kind, c.kind);
        EXPECT_EQ(r.problems[0].severity, c.severity);
        EXPECT_EQ(r.problems[0].offset, c.offset);
        EXPECT_EQ(r.problems[0].text, c.text);
    }
}

TEST(IntegrityProblems, ATagNeverFilledIsOnlyWorthKnowing) {
    // Frame count 0, music length the Info frame's own, music CRC 0: written before the audio.
    const FrameSpec s;
    LameFields lame;
    // The length of the Info frame alone, as if no audio had followed yet.
    lame.musicLength = 417;
    Bytes info = FrameWithPayload(
        s, Concat({XingFieldsPayload("Info", 0x03, 0, 417), LamePayload(lame)}), 36);
    // The extension starts after the mark, the flags and two counts of four bytes each, so at 36 +
    // 16 = 52. The stamp comes last because the CRC covers the fields before it, and a later
    // change would make it fail.
    StampTagCrc(info, 36 + 16, TagCrcWriter::Lame);
    const Bytes data = Concat({info, Frames(s, 30)});
    CMp3File f;
    ASSERT_TRUE(f.OpenMemory(data.data(), data.size(), "a.mp3"));
    // Must exist before ProcessFrames runs, because it gathers its figures during that walk.
    // Finish then needs the filled result and the texts made from it.
    CIntegrityScan scan(f);
    Mp3Result r{};
    f.ProcessFrames(r, -1, nullptr);
    Mp3Texts t;
    MakeTexts(t, r, false);
    IntegrityOptions verify;
    verify.checkMusicCrc = true;
    const IntegrityReport report = scan.Finish(r, t, verify);
    ASSERT_TRUE(report.lameTag.has_value());
    EXPECT_TRUE(report.lameTag->tagCrcOk());
    // A CRC of 0 beside these untouched counts is read as a tag that was never completed, not as
    // changed music.
    EXPECT_EQ(report.musicCrc, MusicCrcState::NeverFilled);
    // Its frame count of 0 is no disagreement with the stream either.
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].kind, "musicCrc");
    EXPECT_EQ(report.problems[0].severity, ProblemSeverity::Info);
    EXPECT_EQ(report.evidence, EncoderEvidence(r));
}

TEST(IntegrityProblems, HeaderCountsWithinOneFrameAgree) {
    const FrameSpec s;
    // The stream has 99 audio frames, and a count one lower or one higher is accepted. 100 is also
    // what results from counting the Xing frame itself.
    for (int claimed : {98, 99, 100}) {
        SCOPED_TRACE(claimed);
        const Bytes head = FrameWithPayload(s, XingPayload(claimed, 0x03, 100 * 417), 36);
        EXPECT_TRUE(ReportOf(Concat({head, Frames(s, 99)})).problems.empty());
    }
}

TEST(IntegrityProblems, AHeaderIsOnlyJudgedWhenEveryFrameWasRead) {
    const FrameSpec s;
    const Bytes head = FrameWithPayload(s, XingPayload(500, 0x03, 501 * 417), 36);
    // The same header is reported as a mismatch when the whole stream is read. After 20 frames the
    // real count is unknown, so nothing may be said about it.
    EXPECT_TRUE(ReportOf(Concat({head, Frames(s, 99)}), "a.mp3", 20).problems.empty());
}

TEST(IntegrityProblems, MostSevereFirstThenByOffset) {
    const FrameSpec s;
    Bytes data =
        Concat({Bytes(10, 'j'), ProtectedFrames(s, 20), Bytes(40, 'x'), ProtectedFrames(s, 20)});
    // Byte 9 of the frame is the fourth of its side information, so the flip breaks this frame's
    // CRC and leaves the walk undisturbed.
    data[10 + 15 * 417 + 9] ^= 0x40;  // frame 15's side information
    const IntegrityReport r = ReportOf(data);
    // The frame CRC error lies at 10 + 15 * 417 = 6265, behind the junk at 0, but comes first
    // because it is more severe. The two warnings then follow by offset, 0 before 8350.
    EXPECT_EQ(Kinds(r), (std::vector<std::string>{"frameCrc", "junkBeforeAudio", "syncErrors"}));
    EXPECT_EQ(r.WorstProblem()->severity, ProblemSeverity::Error);
    EXPECT_EQ(r.problems[1].offset, 0);
    EXPECT_EQ(r.problems[2].offset, 10 + 20 * 417);
}

TEST(IntegrityScanLifetime, AWalkRunAgainStartsAfreshAndDetachingLeavesTheFileAsItWas) {
    const FrameSpec s;
    const Bytes data = Concat({Frames(s, 20), Bytes(50, 'x'), Frames(s, 30)});
    CMp3File f;
    ASSERT_TRUE(f.OpenMemory(data.data(), data.size(), "a.mp3"));
    Mp3Texts t;
    {
        // The inner block ends the scan object's life before the file is walked once more below.
        CIntegrityScan scan(f);
        Mp3Result r{};
        f.ProcessFrames(r, -1, nullptr);
        // The second walk must replace the figures of the first. If they were added up, the report
        // would show 100 frames and two sync errors.
        f.ProcessFrames(r, -1, nullptr);
        MakeTexts(t, r, false);
        const IntegrityReport report = scan.Finish(r, t, IntegrityOptions{});
        EXPECT_EQ(report.exact.audioFrames, 50);
        EXPECT_EQ(report.firstSyncErrorOffsets.size(), 1u);
    }
    Mp3Result again{};
    // The scan object is gone by now, so this walk succeeds only if the file no longer refers to
    // it.
    EXPECT_EQ(f.ProcessFrames(again, -1, nullptr), 1);  // no collector left behind
    EXPECT_EQ(again.frames, 50);
}

}  // namespace
