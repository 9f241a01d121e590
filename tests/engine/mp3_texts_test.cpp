// The text form of a result.

#include "engine/mp3_texts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(DurationText, Formats) {
    // Tenths appear only below ten seconds: 5 gives "00:00:05.0" but 10 gives "00:00:10". 9.95 has
    // to stay at 9.9, since rounding up would show a ten with tenths. Hours run on past 24 instead
    // of wrapping into days, and a negative duration reads as zero.
    const std::pair<double, const char*> cases[] = {
        {3725, "01:02:05"},   {5, "00:00:05.0"},   {10, "00:00:10"},    {0, "00:00:00.0"},
        {9.95, "00:00:09.9"}, {5.5, "00:00:05.5"}, {59, "00:00:59"},    {60, "00:01:00"},
        {86399, "23:59:59"},  {86400, "24:00:00"}, {90000, "25:00:00"}, {360000, "100:00:00"},
        {-3, "00:00:00.0"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(DurationText(seconds), text) << seconds;
}

TEST(SizeText, ThousandsSeparators) {
    // At most two separators are set, so digits above the millions stay together: 1234567890
    // becomes "1234,567,890". The last case does not fit in 32 bits and so needs the 64-bit
    // parameter.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {1234567, "1,234,567"},
        {1234567890, "1234,567,890"},
        {5000000000, "5000,000,000"},
    };
    for (const auto& [size, text] : cases) EXPECT_EQ(SizeText(size), text) << size;
}

TEST(ModeText, Names) {
    EXPECT_EQ(ModeText(0), "stereo");
    EXPECT_EQ(ModeText(1), "joint stereo");
    EXPECT_EQ(ModeText(2), "dual channel");
    EXPECT_EQ(ModeText(3), "mono");
    // Values outside 0 to 3 give an empty text, so a damaged mode can't index past the names.
    EXPECT_EQ(ModeText(4), "");
    EXPECT_EQ(ModeText(-1), "");
}

// The baseline that the tests below alter one aspect at a time. Value initialisation zeroes
// whatever is not set here, such as the emphasis and the bitrate histogram, and later expectations
// depend on those zeros.
Mp3Result Sample() {
    Mp3Result r{};
    std::strcpy(r.streamTag, "Lame 3.99");
    r.frames = 1000;
    r.allFramesRead = 1;
    r.channels = 2;
    r.lsf = 0;
    r.layer = 3;
    r.mode = 1;
    r.scalefacScale = 500;
    r.duration = 26;
    r.fileSize = 417000;
    r.sampleRate = 44100;
    r.maxReservoir = 311;
    r.avgBitrate = 128;
    r.syncErrors = 2;
    r.lastFrameWhole = 1;
    r.cueSheet = 1;
    r.vbr = 1;
    return r;
}

TEST(MakeTexts, EveryField) {
    Mp3Texts t;
    MakeTexts(t, Sample(), false);
    EXPECT_EQ(t.encoder, "Lame 3.99");
    EXPECT_EQ(t.durationText, "00:00:26");
    EXPECT_EQ(t.modeText, "joint stereo");
    // The share is taken of all granules in all channels: 1000 frames x 2 granules x 2 channels
    // make 4000, and 500 of 4000 is 12.5%, cut to 12.
    EXPECT_EQ(t.scalefacUse, "12%");
    EXPECT_EQ(t.emphasisText, "non ");
    EXPECT_EQ(t.bitrateText, "128");
    EXPECT_EQ(t.typeText, "mpeg 1 layer III");
    EXPECT_EQ(t.sizeText, "417,000");
    EXPECT_EQ(t.framesText, "1000");
    EXPECT_EQ(t.frequencyText, "44100");
    EXPECT_EQ(t.reservoirText, "311");
    EXPECT_EQ(t.completeText, "yes");
    EXPECT_EQ(t.vbrText, "yes");
    EXPECT_EQ(t.indexText, "yes");
    EXPECT_EQ(t.syncErrorsText, "2");
    EXPECT_EQ(t.quality, 2);  // 128 x 1.2 for VBR
}

TEST(MakeTexts, FieldRules) {
    // One row is one change to the sample and the one text it should affect. The lambdas capture
    // nothing, so they convert to the plain function pointer, and the member pointer picks the
    // text to compare.
    struct Case {
        const char* what;
        void (*change)(Mp3Result&);
        std::string Mp3Texts::*field;
        const char* expected;
    };
    // For the scalefac rows the full count is 4000. 3 of 4000 is below one percent and reads "not
    // used" rather than "0%", while 4000 of 4000 is "100%". With no frames the full count is zero,
    // and the text must still come out without a division by it.
    const Case cases[] = {
        {"partial frame count", [](Mp3Result& r) { r.allFramesRead = 0; }, &Mp3Texts::framesText,
         "1000+"},
        {"scalefac_scale 3 rounds to nothing", [](Mp3Result& r) { r.scalefacScale = 3; },
         &Mp3Texts::scalefacUse, "not used"},
        {"no frames", [](Mp3Result& r) { r.frames = 0; }, &Mp3Texts::scalefacUse, "not used"},
        {"MPEG-2 mono: one granule, one channel",
         [](Mp3Result& r) {
             // With lsf set a frame has one granule, so 1000 frames x 1 granule x 1 channel make
             // 1000, and 250 of them is 25%.
             r.lsf = 1;
             r.channels = 1;
             r.scalefacScale = 250;
         },
         &Mp3Texts::scalefacUse, "25%"},
        {"channels 0 count as 2", [](Mp3Result& r) { r.channels = 0; }, &Mp3Texts::scalefacUse,
         "12%"},
        {"every granule", [](Mp3Result& r) { r.scalefacScale = 4000; }, &Mp3Texts::scalefacUse,
         "100%"},
        {"emphasis 1", [](Mp3Result& r) { r.emphasis = 1; }, &Mp3Texts::emphasisText, "50/15ms"},
        {"emphasis 2 (reserved)", [](Mp3Result& r) { r.emphasis = 2; }, &Mp3Texts::emphasisText,
         "CCITT"},
        {"emphasis 3", [](Mp3Result& r) { r.emphasis = 3; }, &Mp3Texts::emphasisText, "CCITT"},
        {"MPEG-2.5 reads as MPEG 2",
         [](Mp3Result& r) {
             // The low-rate version has no name of its own: lsf alone gives "mpeg 2", and a rate
             // of 8000 leaves that unchanged.
             r.lsf = 1;
             r.sampleRate = 8000;
         },
         &Mp3Texts::typeText, "mpeg 2 layer III"},
        {"layer II", [](Mp3Result& r) { r.layer = 2; }, &Mp3Texts::typeText, "mpeg 1 layer II"},
        {"layer I", [](Mp3Result& r) { r.layer = 1; }, &Mp3Texts::typeText, "mpeg 1 layer I"},
        {"RCA mark", [](Mp3Result& r) { std::strcpy(r.streamTag, "RCA 1.0.0"); },
         &Mp3Texts::typeText, "mpeg 1 layer III (mp3pro)"},
        {"no cue sheet", [](Mp3Result& r) { r.cueSheet = 0; }, &Mp3Texts::indexText, "no"},
        {"not VBR", [](Mp3Result& r) { r.vbr = 0; }, &Mp3Texts::vbrText, "no"},
        {"cut short lame", [](Mp3Result& r) { r.lastFrameWhole = 0; }, &Mp3Texts::completeText,
         "no"},
        {"negative numbers", [](Mp3Result& r) { r.syncErrors = -4; }, &Mp3Texts::syncErrorsText,
         "-4"},
        {"short duration", [](Mp3Result& r) { r.duration = 5; }, &Mp3Texts::durationText,
         "00:00:05.0"},
    };
    for (const Case& c : cases) {
        // A fresh sample for each row keeps one change from leaking into the next.
        Mp3Result r = Sample();
        c.change(r);
        Mp3Texts t;
        MakeTexts(t, r, false);
        EXPECT_EQ(t.*c.field, c.expected) << c.what;
    }
}

TEST(MakeTexts, MonoQualityReachesTheGrade) {
    Mp3Result r = Sample();
    std::strcpy(r.streamTag, "");
    r.shortGranules = 0;
    r.mode = 3;
    // Without this the VBR factor of 1.2 would also raise the rate and blur what the mono option
    // does.
    r.vbr = 0;
    r.avgBitrate = 100;
    Mp3Texts off, on;
    // Both calls get the same record and differ only in the last argument. With it false the 100
    // kbit/s are graded as they are and get 0; with it true they count as 185 and get 1.
    MakeTexts(off, r, false);
    MakeTexts(on, r, true);
    EXPECT_EQ(off.encoder, "Xing (old)");
    EXPECT_EQ(off.quality, 0);
    EXPECT_EQ(on.quality, 1);  // 185 is above 128 but not 192
}

TEST(MakeTexts, AClearedRecordRenders) {
    // All zero, as a record is before a scan fills it. Layer 0 adds no numeral, so the type text
    // ends in a space, and a zero allFramesRead puts the "+" behind the frame count.
    const Mp3Result r{};
    Mp3Texts t;
    MakeTexts(t, r, false);
    EXPECT_EQ(t.typeText, "mpeg 1 layer ");
    EXPECT_EQ(t.framesText, "0+");
    EXPECT_EQ(t.scalefacUse, "not used");
    EXPECT_EQ(t.durationText, "00:00:00.0");
    EXPECT_EQ(t.sizeText, "0");
    EXPECT_EQ(t.encoder, "Xing (old)");
    // A zero lastFrameWhole alone does not mean "no": the sample with its Lame tag gives "no" for
    // the same value, this record only "maybe".
    EXPECT_EQ(t.completeText, "maybe");
    EXPECT_EQ(t.quality, 0);
    // The default of -1 keeps an unfilled item apart from a real grade of 0, which the line above
    // shows to be possible.
    EXPECT_EQ(Mp3Texts{}.quality, -1) << "a list item never scanned";
}

TEST(Mp3Result, CopiesShareNothing) {
    Mp3Result a = Sample();
    a.xingFound = 1;
    std::memcpy(a.xing.magic, "Xing", 4);
    a.xing.frameCount = 77;
    a.xing.toc[50] = 9;
    Mp3Result b = a;
    // The changes come after the copy and touch the tag, the nested Xing table and the histogram.
    // If any of them were held through a pointer, the change would show in b.
    std::strcpy(a.streamTag, "changed");
    a.xing.toc[50] = 1;
    a.bitrateHist[3] = 5;
    EXPECT_STREQ(b.streamTag, "Lame 3.99");
    EXPECT_EQ(b.xing.toc[50], 9);
    EXPECT_EQ(b.xing.frameCount, 77);
    EXPECT_EQ(b.bitrateHist[3], 0);
    const Mp3Result cleared{};
    EXPECT_EQ(cleared.streamTag[0], '\0');
    EXPECT_EQ(cleared.fileSize, 0);
    EXPECT_EQ(cleared.xing.frameCount, 0);
}

}  // namespace
