// The frame walk's statistics of the Layer III side information and the header bits: block
// types, mode extensions, reservoir, scale factors, padding, VBR, each a case of frames.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/mp3_file.h"
#include "frame_writer.h"
#include "walk_bytes.h"

namespace {

using namespace tavlero_test;

// Side information: each case is a first frame (never parsed) and the frames that follow.
struct SideInfoCase {
    // GoogleTest numbers the generated tests, so this text is what tells a reader which case
    // failed in the shared checks.
    const char* what;
    FrameSpec first;
    // Holds at least one frame in each case. The last one is also the pattern for the four closing
    // frames, so whatever is special about it is seen five times.
    std::vector<FrameSpec> rest;
    // Runs after the shared checks on sync errors and frame count, so its numbers can assume that
    // each frame but the first was walked. Expected totals must include the four closing frames.
    std::function<void(const Mp3Result&)> check;
};

// Takes the frame by value, so a case can vary a temporary or a shared base without changing it,
// and can nest the call with Mono.
FrameSpec WithGranules(FrameSpec s, GranuleSpec g) {
    s.Granules(g);
    return s;
}

// The extension bits have a meaning in joint stereo only, so they are cleared along with the
// change to mode 3, single channel.
FrameSpec Mono(FrameSpec s) {
    s.mode = 3;
    s.modeExtension = 0;
    return s;
}

std::vector<FrameSpec> Repeat(const FrameSpec& s, int n) {
    return std::vector<FrameSpec>(size_t(n), s);
}

class SideInfo : public ::testing::TestWithParam<SideInfoCase> {};

// Expected granule totals follow one formula: (rest + 4) times the granules of a frame. A frame
// has two granules per channel in MPEG-1 and one in MPEG-2, which makes 4 for MPEG-1 stereo, 2 for
// MPEG-1 mono or MPEG-2 stereo, and 1 for MPEG-2 mono.
TEST_P(SideInfo, Statistics) {
    const SideInfoCase& c = GetParam();
    Bytes data = Frame(c.first);
    for (const FrameSpec& s : c.rest) Append(data, Frame(s));
    // Four plain frames more so that the last frames of interest chain like the others.
    FrameSpec tail = c.rest.empty() ? c.first : c.rest.back();
    // The closing frames copy the last frame of the case and are counted too. The scfsi and
    // padding cases therefore hold five marked frames yet expect 1, which shows that those two
    // results are flags and not counts.
    for (int i = 0; i < 4; ++i) Append(data, Frame(tail));
    const Mp3Result r = ScanBytes(data);
    // A resync would skip frames and make the totals below meaningless, so the test ends here
    // instead of reporting a row of misleading counts.
    ASSERT_EQ(r.syncErrors, 0) << c.what;
    // The first frame is left out: six frames in rest give 10, not 11.
    ASSERT_EQ(r.frames, int(c.rest.size()) + 4) << c.what;
    c.check(r);
}

// The second value is the Layer III block type: 2 means short windows, 1 a start window and 3 a
// stop window. The third value is the mixed flag, the fourth scalefac_scale.
const GranuleSpec kShort{true, 2, false, false};
const GranuleSpec kMixed{true, 2, true, false};
const GranuleSpec kStart{true, 1, false, false};
const GranuleSpec kStop{true, 3, false, false};
// The mixed flag matters with block type 2 only. This spec sets it with type 0 to prove that the
// flag alone does not make a granule count as mixed.
const GranuleSpec kSwitchType0Mixed{true, 0, true, false};
const GranuleSpec kLongScaled{false, 0, false, true};

INSTANTIATE_TEST_SUITE_P(
    Frames, SideInfo,
    ::testing::Values(
        SideInfoCase{"long blocks, MPEG-1 stereo: four granules a frame", FrameSpec{}, Repeat(FrameSpec{}, 6),
                     [](const Mp3Result& r) {
                         // (6 + 4) frames x 2 granules x 2 channels = 40.
                         EXPECT_EQ(r.longGranules, 40);
                         EXPECT_EQ(r.shortGranules, 0);
                         EXPECT_EQ(r.mixedGranules, 0);
                         EXPECT_EQ(r.scalefacScale, 0);
                     }},
        SideInfoCase{"short blocks after a long first frame", FrameSpec{}, Repeat(WithGranules(FrameSpec{}, kShort), 6),
                     [](const Mp3Result& r) {
                         EXPECT_EQ(r.shortGranules, 40);
                         EXPECT_EQ(r.longGranules, 0);
                     }},
        SideInfoCase{"the first frame's short blocks are not counted", WithGranules(FrameSpec{}, kShort), Repeat(FrameSpec{}, 3),
                     [](const Mp3Result& r) {
                         EXPECT_EQ(r.shortGranules, 0);
                         // (3 + 4) x 4 = 28. Had the first frame been parsed, its four short
                         // granules would show up in the check above.
                         EXPECT_EQ(r.longGranules, 28);
                     }},
        SideInfoCase{"mixed blocks", FrameSpec{}, Repeat(WithGranules(FrameSpec{}, kMixed), 2),
                     [](const Mp3Result& r) { EXPECT_EQ(r.mixedGranules, 24); }},
        SideInfoCase{"start, stop and type 0 with the mixed flag are long",
                     FrameSpec{},
                     {WithGranules(FrameSpec{}, kStart), WithGranules(FrameSpec{}, kStop),
                      WithGranules(FrameSpec{}, kSwitchType0Mixed)},
                     [](const Mp3Result& r) {
                         // Three frames of interest give 12 and the four closing frames, copies of
                         // the type 0 frame, give 16.
                         EXPECT_EQ(r.longGranules, 12 + 16 * 1);
                         // The sum equals the long count alone, so no granule of these three kinds
                         // was put into the short or mixed totals as well.
                         EXPECT_EQ(r.longGranules + r.shortGranules + r.mixedGranules, 28);
                     }},
        SideInfoCase{"one granule per channel differs",
                     FrameSpec{},
                     {[] {
                         FrameSpec s;
                         // Three of the four granules get a different spec and the fourth stays
                         // long. A parser that reads one granule's fields at a wrong bit offset,
                         // or reuses them for another granule, would miss at least one of the
                         // totals.
                         s.granules[1][1] = kShort;
                         s.granules[0][1] = kMixed;
                         s.granules[1][0] = kLongScaled;
                         return s;
                     }()},
                     [](const Mp3Result& r) {
                         // One such granule in the frame of interest and one in each of its four
                         // copies.
                         EXPECT_EQ(r.shortGranules, 1 + 4);
                         EXPECT_EQ(r.mixedGranules, 1 + 4);
                         EXPECT_EQ(r.scalefacScale, 1 + 4);
                         // Two long granules a frame, since the one with scalefac_scale set is
                         // counted here and under scalefacScale: 2 + 4 x 2 = 10.
                         EXPECT_EQ(r.longGranules, 2 + 8);
                     }},
        SideInfoCase{"with CRC the same counts", [] { FrameSpec s; s.crc = true; return s; }(),
                     Repeat([] { FrameSpec s = WithGranules(FrameSpec{}, kShort); s.crc = true; s.mainDataBegin = 300; return s; }(), 3),
                     [](const Mp3Result& r) {
                         // The CRC puts two bytes between the header and the side information. If
                         // they were not skipped, the block types and the value 300 below would be
                         // read from the wrong bits.
                         EXPECT_EQ(r.shortGranules, 28);
                         EXPECT_EQ(r.maxReservoir, 300);
                     }},
        SideInfoCase{"MPEG-2 stereo: one granule per channel", Mpeg2(), Repeat(WithGranules(Mpeg2(), kShort), 5),
                     [](const Mp3Result& r) {
                         // (5 + 4) frames x 1 granule x 2 channels = 18. Reading a second granule,
                         // as in MPEG-1, would give 36.
                         EXPECT_EQ(r.shortGranules, 18);
                         EXPECT_EQ(r.lsf, 1);
                         EXPECT_EQ(r.sampleRate, 22050);
                     }},
        SideInfoCase{"MPEG-2 mono", Mono(Mpeg2(8)), Repeat(WithGranules(Mono(Mpeg2(8)), kLongScaled), 5),
                     [](const Mp3Result& r) {
                         EXPECT_EQ(r.longGranules, 9);
                         EXPECT_EQ(r.scalefacScale, 9);
                         EXPECT_EQ(r.channels, 1);
                         EXPECT_EQ(r.mode, 3);
                         // Mono frames are counted under extension 0, so this entry equals the
                         // number of walked frames, 5 + 4.
                         EXPECT_EQ(r.modeExtCount[0], 9);
                     }},
        SideInfoCase{"MPEG-1 mono short blocks", Mono(FrameSpec{}), Repeat(WithGranules(Mono(FrameSpec{}), kShort), 5),
                     [](const Mp3Result& r) { EXPECT_EQ(r.shortGranules, 18); }},
        SideInfoCase{"largest main_data_begin, MPEG-1 nine bits",
                     [] { FrameSpec s; s.mainDataBegin = 511; return s; }(),
                     {[] { FrameSpec s; s.mainDataBegin = 100; return s; }(),
                      [] { FrameSpec s; s.mainDataBegin = 480; return s; }(),
                      [] { FrameSpec s; s.mainDataBegin = 7; return s; }()},
                     [](const Mp3Result& r) { EXPECT_EQ(r.maxReservoir, 480) << "the first frame is not read"; }},
        SideInfoCase{"largest main_data_begin, MPEG-2 eight bits", Mpeg2(),
                     {[] { FrameSpec s = Mpeg2(); s.mainDataBegin = 255; return s; }(), Mpeg2()},
                     [](const Mp3Result& r) { EXPECT_EQ(r.maxReservoir, 255); }},
        SideInfoCase{"scfsi in the second channel only", FrameSpec{},
                     {[] { FrameSpec s; s.scfsi[1] = 0x1; return s; }()},
                     [](const Mp3Result& r) { EXPECT_EQ(r.scfsi, 1); }},
        SideInfoCase{"no scfsi bits", FrameSpec{}, Repeat(FrameSpec{}, 3),
                     [](const Mp3Result& r) { EXPECT_EQ(r.scfsi, 0); }},
        SideInfoCase{"mode extensions, other modes count as none",
                     FrameSpec{},
                     {[] { FrameSpec s; s.modeExtension = 0; return s; }(),
                      [] { FrameSpec s; s.modeExtension = 1; return s; }(),
                      [] { FrameSpec s; s.modeExtension = 3; return s; }(),
                      [] { FrameSpec s; s.mode = 0; s.modeExtension = 3; return s; }(),
                      [] { FrameSpec s; s.mode = 2; s.modeExtension = 1; return s; }()},
                     [](const Mp3Result& r) {
                         // Joint stereo without extensions, stereo, dual channel and the
                         // four dual-channel frames that close the stream.
                         EXPECT_EQ(r.modeExtCount[0], 3 + 4);
                         // The closing dual-channel frames carry extension bits of 1 as well. A
                         // count of 1 shows that the bits are used in joint stereo only.
                         EXPECT_EQ(r.modeExtCount[1], 1);
                         EXPECT_EQ(r.modeExtCount[2], 0);
                         EXPECT_EQ(r.modeExtCount[3], 1);
                         EXPECT_EQ(r.mode, 1) << "the first frame's mode";
                     }},
        SideInfoCase{"padding of the first frame only does not count",
                     [] { FrameSpec s; s.padding = true; return s; }(), Repeat(FrameSpec{}, 3),
                     [](const Mp3Result& r) { EXPECT_EQ(r.padding, 0); }},
        SideInfoCase{"padding of a later frame",
                     FrameSpec{}, {[] { FrameSpec s; s.padding = true; return s; }()},
                     [](const Mp3Result& r) { EXPECT_EQ(r.padding, 1); }},
        SideInfoCase{"bits of the first frame: copyright, original, emphasis",
                     [] { FrameSpec s; s.copyright = true; s.original = false; s.emphasis = 3; return s; }(),
                     Repeat(FrameSpec{}, 2),
                     [](const Mp3Result& r) {
                         // The later frames use the default header bits, so these three values can
                         // come from the first frame alone.
                         EXPECT_EQ(r.copyright, 1);
                         EXPECT_EQ(r.original, 0);
                         EXPECT_EQ(r.emphasis, 3);
                     }},
        SideInfoCase{"two bitrates make it VBR",
                     FrameSpec{}, {FrameSpec{}, [] { FrameSpec s; s.bitrateIndex = 11; return s; }(), FrameSpec{}},
                     [](const Mp3Result& r) {
                         EXPECT_EQ(r.vbr, 1);
                         // Bitrate index 9 is 128 kbit/s here. The case has two such frames after
                         // the first and four closing ones, which makes 6; the first frame would
                         // have made it 7.
                         EXPECT_EQ(r.bitrateHist[9], 6);
                         EXPECT_EQ(r.bitrateHist[11], 1);
                         // (6 x 128 + 192) / 7 = 137.1
                         EXPECT_EQ(r.avgBitrate, 137);
                     }}));

}  // namespace
