// The coded bandwidth the walk reads from the side information, and the suspect it marks among
// the integrity problems.

#include "engine/coded_bandwidth.h"

#include <gtest/gtest.h>

#include <string>

#include "frame_writer.h"
#include "walk_bytes.h"

namespace {

using tavlero_test::ReportOf;

GranuleSpec Long(int bigValues) {
    GranuleSpec g;
    g.bigValues = bigValues;
    return g;
}

GranuleSpec Switched(int blockType, bool mixed, int bigValues) {
    GranuleSpec g{true, blockType, mixed, false};
    g.bigValues = bigValues;
    return g;
}

FrameSpec Cbr(int bitrateIndex, int bigValues) {
    FrameSpec s;
    s.bitrateIndex = bitrateIndex;
    s.Granules(Long(bigValues));
    return s;
}

TEST(CodedBandwidth, OnlyLongBlocksCountAtTheirPercentile) {
    // Per frame: two long granules (100 and 261) and a short, a start, a stop and a mixed one
    // that would all read 288 if they were counted.
    FrameSpec a = Cbr(14, 100);
    a.granules[0][1] = Long(261);
    a.granules[1][0] = Switched(2, false, 288);
    a.granules[1][1] = Switched(1, false, 288);
    FrameSpec b = a;
    b.granules[1][0] = Switched(3, false, 288);
    b.granules[1][1] = Switched(2, true, 288);
    Bytes data;
    for (int i = 0; i < 60; ++i) Append(data, Concat({Frame(a), Frame(b)}));
    const IntegrityReport r = ReportOf(data);
    EXPECT_EQ(r.codedBandwidthGranules, 2 * 119);  // the first frame is never parsed
    ASSERT_TRUE(r.codedBandwidthHz.has_value());
    EXPECT_DOUBLE_EQ(*r.codedBandwidthHz, 261 * 44100.0 / 576);
}

TEST(CodedBandwidth, Mpeg2MonoAndWhatIsNotCounted) {
    FrameSpec lsf = Cbr(8, 200);  // MPEG-2 64 kbit/s, 22.05 kHz
    lsf.version = Version::Mpeg2;
    lsf.mode = 3;
    lsf.modeExtension = 0;
    const IntegrityReport mono = ReportOf(Frames(lsf, 50));
    EXPECT_EQ(mono.codedBandwidthGranules, 49);
    ASSERT_TRUE(mono.codedBandwidthHz.has_value());
    EXPECT_DOUBLE_EQ(*mono.codedBandwidthHz, 200 * 22050.0 / 576);

    // Values past the 576 lines are damage, not a bandwidth.
    const IntegrityReport damaged = ReportOf(Frames(Cbr(14, 300), 50));
    EXPECT_EQ(damaged.codedBandwidthGranules, 0);
    EXPECT_FALSE(damaged.codedBandwidthHz.has_value());

    // A walk cut at a frame limit rests on the frames it read.
    EXPECT_EQ(ReportOf(Frames(Cbr(14, 250), 50), "a.mp3", 10).codedBandwidthGranules, 4 * 10);
}

// A long walk counts an even sample of its frames: from the last part as much as the first.
TEST(CodedBandwidth, ALongWalkCountsASampleSpreadOverIt) {
    const Bytes data = Concat({Frames(Cbr(14, 100), 1500), Frames(Cbr(14, 250), 1500)});
    const IntegrityReport r = ReportOf(data);
    EXPECT_GE(r.codedBandwidthGranules, 4 * kSampledFrames);
    EXPECT_LE(r.codedBandwidthGranules, 4 * 2 * kSampledFrames);
    ASSERT_TRUE(r.codedBandwidthHz.has_value());
    EXPECT_DOUBLE_EQ(*r.codedBandwidthHz, 250 * 44100.0 / 576);
}

TEST(CodedBandwidth, HistogramPercentile) {
    CodedBandwidthHistogram h;
    EXPECT_EQ(h.Granules(), 0);
    // Spread over the lanes, counted as one.
    for (unsigned i = 0; i < 94; ++i) h.Add(i % 4, 10);
    for (unsigned i = 0; i < 6; ++i) h.Add(i % 4, 200);
    h.Add(0, 289);         // damaged
    h.Add(1, 150, false);  // not a long block
    EXPECT_EQ(h.Granules(), 100);
    EXPECT_EQ(h.Percentile(0.94), 10u);
    EXPECT_EQ(h.Percentile(0.95), 200u);
    EXPECT_EQ(h.Percentile(1.0), 200u);
    h.Clear();
    EXPECT_EQ(h.Granules(), 0);
    h.Add(3, 0);
    EXPECT_EQ(h.Percentile(0.95), 0u);
}

// A VBR stream (256 and 320 kbit/s frames in turn) after an Xing frame with a LAME tag.
Bytes TaggedVbr(int presetCode, int bigValues) {
    FrameSpec s = Cbr(14, bigValues);
    LameFields lame;
    lame.presetWord = uint16_t(presetCode);
    lame.lowpass = 195;
    Bytes head =
        FrameWithPayload(s, Concat({XingFieldsPayload("Xing", 0x01, 160), LamePayload(lame)}), 36);
    StampTagCrc(head, 36 + 12, TagCrcWriter::Lame);
    FrameSpec low = s;
    low.bitrateIndex = 13;
    Bytes data = head;
    for (int i = 0; i < 80; ++i) Append(data, Concat({Frame(s), Frame(low)}));
    return data;
}

TEST(CodedBandwidth, SuspectsOnlyWhereTheSettingsCodeEveryBand) {
    struct Case {
        const char* what;
        Bytes data;
        const char* text;  // nullptr: no problem
    };
    const Case cases[] = {
        {"CBR 320 coding to 16.8 kHz", Frames(Cbr(14, 220), 100),
         "Bande passante suspecte : 16,8 kHz codés, 20,5 kHz attendus"},
        {"CBR 256 coding to 16.8 kHz", Frames(Cbr(13, 220), 100),
         "Bande passante suspecte : 16,8 kHz codés, 19,7 kHz attendus"},
        {"CBR 320 coding to 19.6 kHz, within the margin", Frames(Cbr(14, 256), 100), nullptr},
        {"CBR 224 coding to 16.8 kHz: not judged", Frames(Cbr(12, 220), 100), nullptr},
        {"CBR 320 on too few granules", Frames(Cbr(14, 220), 40), nullptr},
        {"V0 coding to 16.8 kHz", TaggedVbr(500, 220),
         "Bande passante suspecte : 16,8 kHz codés, 19,5 kHz attendus"},
        {"V2 coding to 16.8 kHz: not judged", TaggedVbr(480, 220), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IntegrityReport r = ReportOf(c.data);
        if (!c.text) {
            EXPECT_TRUE(r.problems.empty()) << r.problems[0].text;
            continue;
        }
        ASSERT_EQ(r.problems.size(), 1u);
        EXPECT_EQ(r.problems[0].kind, "codedBandwidth");
        EXPECT_EQ(r.problems[0].severity, ProblemSeverity::Info);
        EXPECT_EQ(r.problems[0].offset, -1);
        EXPECT_EQ(r.problems[0].text, c.text);
    }
}

TEST(CodedBandwidth, JudgedSettings) {
    struct Case {
        CodedBandwidthSettings settings;
        bool judged;
    };
    const Case cases[] = {
        {{false, 320, 1, 0}, true},  {{false, 256, 0, 0}, true},   {{false, 255, 1, 0}, false},
        {{true, 300, 4, 500}, true}, {{true, 190, 3, 500}, true},  {{true, 300, 4, 490}, false},
        {{true, 300, 0, 0}, false},  {{true, 300, 2, 500}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodedBandwidthJudged(c.settings), c.judged)
            << c.settings.vbr << " " << c.settings.bitrateKbps << " " << c.settings.vbrMethod << " "
            << c.settings.presetCode;
    }
}

}  // namespace
