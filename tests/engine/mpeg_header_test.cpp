/*
 * Checks how 32-bit MPEG audio header words are decoded, how the bitrate and sample-rate tables
 * answer, and how a decoded frame is compared with a reference record. Decoding returns the frame
 * length in bytes, with 0 meaning the word was refused. The comparison tests turn words into
 * headers first and then pass them on together with a record. That record is changed by the
 * comparison itself, so the order of calls on one record matters.
 */
#include "engine/mpeg_header.h"

#include <gtest/gtest.h>

#include "engine/mp3_result.h"

namespace {

// Cases are filled by position, so the order of these fields must match the rows below. An id of 1
// selects the MPEG-1 length rule and 0 the halved one; a protectionBit of 0 means a CRC is
// present.
struct HeaderCase {
    uint32_t word;
    int length;
    int id, layer, bitrateIndex, sampleRate, channels, mode, modeExtension, padding;
    int protectionBit, copyright, original, emphasis;
};

class DecodeHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(DecodeHeaderTest, DecodesEveryField) {
    const HeaderCase& c = GetParam();
    MpegHeader h;
    // A fatal check, because a refused word leaves the header unfilled and the field comparisons
    // would then mean nothing.
    ASSERT_EQ(DecodeHeader(c.word, h), c.length);
    EXPECT_EQ(h.id, c.id);
    EXPECT_EQ(h.layer, c.layer);
    EXPECT_EQ(h.bitrateIndex, c.bitrateIndex);
    EXPECT_EQ(h.sampleRate, c.sampleRate);
    EXPECT_EQ(h.channels, c.channels);
    EXPECT_EQ(h.mode, c.mode);
    EXPECT_EQ(h.modeExtension, c.modeExtension);
    EXPECT_EQ(h.padding, c.padding);
    EXPECT_EQ(h.protectionBit, c.protectionBit);
    EXPECT_EQ(h.copyright, c.copyright);
    EXPECT_EQ(h.original, c.original);
    EXPECT_EQ(h.emphasis, c.emphasis);
}

// Lengths are 144 x bitrate / sample rate for id 1 and 72 x bitrate / sample rate for id 0, cut to
// a whole number, plus one byte for padding. So 144 x 128000 / 44100 = 417.9 gives 417, or 418
// when padded, and 72 x 96000 / 22050 = 313.4 gives 313.
INSTANTIATE_TEST_SUITE_P(ValidWords, DecodeHeaderTest,
                         ::testing::Values(
                             // MPEG-1 Layer III 128k 44100, joint stereo with mid/side, original.
                             HeaderCase{0xFFFB9064, 417, 1, 3, 9, 44100, 2, 1, 2, 0, 1, 0, 1, 0},
                             HeaderCase{0xFFFB9264, 418, 1, 3, 9, 44100, 2, 1, 2, 1, 1, 0, 1, 0},
                             // MPEG-2 Layer III 96k 22050 mono.
                             HeaderCase{0xFFF3A0C4, 313, 0, 3, 10, 22050, 1, 3, 0, 0, 1, 0, 1, 0},
                             // MPEG-2.5 Layer III 8k 8000.
                             HeaderCase{0xFFE31840, 72, 0, 3, 1, 8000, 2, 1, 0, 0, 1, 0, 0, 0},
                             // Version bits 01: MPEG-1 row and length rule, MPEG-2.5 sample rates.
                             HeaderCase{0xFFEB9064, 1671, 1, 3, 9, 11025, 2, 1, 2, 0, 1, 0, 1, 0},
                             // Free format, sized as 128 kbit/s.
                             HeaderCase{0xFFE30800, 1152, 0, 3, 0, 8000, 2, 0, 0, 0, 1, 0, 0, 0},
                             // CRC present, copyright, emphasis 2 (reserved) passes, dual channel.
                             HeaderCase{0xFFFA908E, 417, 1, 3, 9, 44100, 2, 2, 0, 0, 0, 1, 1, 2},
                             // Layers I and II are measured with the Layer III rule.
                             HeaderCase{0xFFFF9064, 940, 1, 1, 9, 44100, 2, 1, 2, 0, 1, 0, 1, 0},
                             HeaderCase{0xFFFD9064, 522, 1, 2, 9, 44100, 2, 1, 2, 0, 1, 0, 1, 0},
                             // MPEG-1 at 32000 Hz, 320 kbit/s, padding.
                             HeaderCase{0xFFFBEA00, 1441, 1, 3, 14, 32000, 2, 0, 0, 1, 1, 0, 0,
                                        0}));

TEST(DecodeHeader, RefusesInvalidWordsAndLeavesTheHeaderUntouched) {
    const uint32_t invalid[] = {
        0xFFFBF064,  // bitrate index 15
        0xFFFB9C64,  // sample-rate index 3
        0xFFF99064,  // layer bits 00
        0xFFE19064,  // layer bits 00, MPEG-2.5
        0xFFDB9064,  // a sync bit missing
        0x7FFB9064,  // the top sync bit missing
        0xFFFFFFFF,  // what a read across the end of the file gives
        0x00000000,
    };
    for (uint32_t w : invalid) {
        MpegHeader h;
        // 77 is a value no decoding produces for either field, so finding it afterwards shows that
        // a refused word wrote nothing to them.
        h.id = 77;
        h.sampleRate = 77;
        EXPECT_EQ(DecodeHeader(w, h), 0) << std::hex << w;
        EXPECT_EQ(h.id, 77) << std::hex << w;
        EXPECT_EQ(h.sampleRate, 77) << std::hex << w;
    }
}

TEST(BitrateTable, RowsByLsfAndLayer) {
    // A row is indexed by the four bitrate bits. Entry 0, free format, holds 128 so that such a
    // frame still gets a length, and entry 15, which is invalid, holds 0.
    const BitrateRow mpeg1Layer3 = {128, 32,  40,  48,  56,  64,  80,  96,
                                    112, 128, 160, 192, 224, 256, 320, 0};
    const BitrateRow mpeg1Layer1 = {128, 32,  64,  96,  128, 160, 192, 224,
                                    256, 288, 320, 352, 384, 416, 448, 0};
    const BitrateRow mpeg1Layer2 = {128, 32,  48,  56,  64,  80,  96,  112,
                                    128, 160, 192, 224, 256, 320, 384, 0};
    const BitrateRow lsfLayer1 = {128, 32,  48,  56,  64,  80,  96,  112,
                                  128, 144, 160, 176, 192, 224, 256, 0};
    const BitrateRow lsfLayer23 = {128, 8,  16, 24,  32,  40,  48,  56,
                                   64,  80, 96, 112, 128, 144, 160, 0};
    // The first argument is lsf, which runs opposite to the header's id: 0 is MPEG-1 here. With
    // lsf 1, layers II and III share one row.
    EXPECT_EQ(BitrateTableRow(0, 3), mpeg1Layer3);
    EXPECT_EQ(BitrateTableRow(0, 2), mpeg1Layer2);
    EXPECT_EQ(BitrateTableRow(0, 1), mpeg1Layer1);
    EXPECT_EQ(BitrateTableRow(1, 1), lsfLayer1);
    EXPECT_EQ(BitrateTableRow(1, 2), lsfLayer23);
    EXPECT_EQ(BitrateTableRow(1, 3), lsfLayer23);
    // A never-scanned record (layer 0) must not index outside the table.
    EXPECT_EQ(BitrateTableRow(0, 0), BitrateRow{});
    EXPECT_EQ(BitrateTableRow(1, 4), BitrateRow{});
    EXPECT_EQ(BitrateKbps(0, 3, 9), 128);
    // The row has 16 entries, so 16 and -1 fall just outside it and must give 0 instead of a read
    // beyond the table.
    EXPECT_EQ(BitrateKbps(0, 3, 16), 0);
    EXPECT_EQ(BitrateKbps(0, 3, -1), 0);
    EXPECT_EQ(SampleRateHz(2, 2), 8000);
    EXPECT_EQ(SampleRateHz(3, 0), 0);
}

MpegHeader Decoded(uint32_t word) {
    MpegHeader h;
    // A non-fatal check, as a fatal one can't be used in a function that returns a value. A bad
    // word marks the test failed, and the header is still returned.
    EXPECT_NE(DecodeHeader(word, h), 0);
    return h;
}

Mp3Result Reference(int layer, int channels, int sampleRate) {
    Mp3Result r{};
    r.layer = layer;
    r.channels = channels;
    r.sampleRate = sampleRate;
    return r;
}

// One reason is reported per frame, checked in the order layer, channels, rate, free format.
TEST(CheckFrame, ReasonsInOrderAndReferenceUpdates) {
    struct Case {
        const char* what;
        uint32_t word;
        const char* reason;
        int layerAfter, channelsAfter, rateAfter;
    };
    // Only the difference that is reported gets adopted. 0xFFFB94C4 is both mono and 48000 Hz: the
    // channel count becomes 1, but the rate stays 44100 because the check stopped before it. A
    // layer error changes nothing at all.
    const Case cases[] = {
        {"same stream", 0xFFFB9064, "", 3, 2, 44100},
        {"stereo to dual channel: modes are not compared", 0xFFFB9084, "", 3, 2, 44100},
        {"layer differs, reference kept", 0xFFFD9064, "Layer error", 3, 2, 44100},
        {"layer wins over channels and rate", 0xFFFD94C4, "Layer error", 3, 2, 44100},
        {"mono: channel count follows", 0xFFFB90C4, "Channel mode error", 3, 1, 44100},
        {"channels win over rate", 0xFFFB94C4, "Channel mode error", 3, 1, 44100},
        {"48000 Hz: rate follows", 0xFFFB9464, "Frequency error", 3, 2, 48000},
        {"rate wins over free format", 0xFFFB0464, "Frequency error", 3, 2, 48000},
        {"free format", 0xFFFB0064, "Freeformat frame", 3, 2, 44100},
    };
    for (const Case& c : cases) {
        // The comparison may rewrite the record, so each row starts from a new one.
        Mp3Result r = Reference(3, 2, 44100);
        EXPECT_EQ(CheckFrame(r, Decoded(c.word)), c.reason) << c.what;
        EXPECT_EQ(r.layer, c.layerAfter) << c.what;
        EXPECT_EQ(r.channels, c.channelsAfter) << c.what;
        EXPECT_EQ(r.sampleRate, c.rateAfter) << c.what;
    }
}

TEST(CheckFrame, OnlyTheFirstFrameAfterAChangeIsRejected) {
    // One record is kept through the whole test on purpose, since each expectation builds on what
    // the calls before it adopted.
    Mp3Result r = Reference(3, 2, 44100);
    const MpegHeader at48k = Decoded(0xFFFB9464);
    EXPECT_EQ(CheckFrame(r, at48k), "Frequency error");
    EXPECT_EQ(CheckFrame(r, at48k), "");
    const MpegHeader mono48k = Decoded(0xFFFB94C4);
    // The record is already at 48000 Hz from the first rejection, so the channel count is the only
    // difference left.
    EXPECT_EQ(CheckFrame(r, mono48k), "Channel mode error");
    EXPECT_EQ(CheckFrame(r, mono48k), "");
    // A layer change is never adopted: every such frame is rejected.
    const MpegHeader layer2 = Decoded(0xFFFD94C4);
    // This word is also mono at 48000 Hz and matches the record in everything but the layer. The
    // second call gives the same answer because the record still says layer 3.
    EXPECT_EQ(CheckFrame(r, layer2), "Layer error");
    EXPECT_EQ(CheckFrame(r, layer2), "Layer error");
}

}  // namespace
