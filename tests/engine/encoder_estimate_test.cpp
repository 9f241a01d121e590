// Encoder names, the whole-file verdict and the quality grade.

#include "engine/encoder_estimate.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Statistics in the words of the decision rules.
struct Stats {
    // Points at the caller's text without copying it, so the text must outlive the case; the
    // string literals used below do. The empty default stands for a stream with no encoder mark.
    const char* tag = "";
    bool shortBlocks = false;
    bool scfsi = false;
    bool scalefacScale = false;
    // The raw MPEG channel mode: 0 stereo, 1 joint stereo, 2 dual channel, 3 mono. Joint stereo is
    // the default, so a case meant to miss the joint stereo branches has to set another mode.
    int mode = 1;
    bool padding = false;
    int original = 1;
    int copyright = 0;
    bool vbr = false;
    int reservoir = 0;
    // True by default, so a large reservoir alone changes no name; the reservoir cases need
    // Partial to clear this.
    bool allFramesRead = true;
    // Index 1 is intensity only, 2 mid/side only, 3 both. The default mixes plain and mid/side
    // frames, so it matches neither the intensity rule nor the one for streams that are mid/side
    // throughout.
    int ext[4] = {10, 0, 10, 0};  // frames by mode extension
    int tailByte = 0;             // every tail byte
    // Negative means unset, because 0 is itself a byte value a case could ask for.
    int tailLast = -1;            // the last tail byte when set
};

// Turns the short description into the record the estimator reads. The record starts zeroed, so a
// field not assigned here is 0, and copying at most one byte less than the tag array leaves its
// terminating zero in place.
Mp3Result Record(const Stats& s) {
    Mp3Result r{};
    std::strncpy(r.streamTag, s.tag, sizeof r.streamTag - 1);
    // The rules ask whether there are short granules, so a flag becomes a small count beside a
    // fixed 100 long ones.
    r.shortGranules = s.shortBlocks ? 8 : 0;
    r.longGranules = 100;
    r.scfsi = s.scfsi;
    r.scalefacScale = s.scalefacScale ? 3 : 0;
    r.mode = s.mode;
    r.padding = s.padding;
    r.original = s.original;
    r.copyright = s.copyright;
    r.vbr = s.vbr;
    r.maxReservoir = s.reservoir;
    r.allFramesRead = s.allFramesRead;
    // The byte count comes from the destination, so both arrays must keep the same element type
    // and length.
    std::memcpy(r.modeExtCount, s.ext, sizeof r.modeExtCount);
    std::memset(r.tailBytes, s.tailByte, sizeof r.tailBytes);
    // Index 9 is the last of the ten tail bytes. Changing it alone moves the sum by single units:
    // Tail(16, 17) gives 9 * 16 + 17 = 161, one past the 160 of Tail(16).
    if (s.tailLast >= 0) r.tailBytes[9] = uint8_t(s.tailLast);
    r.layer = 3;
    return r;
}

struct EstimateCase {
    const char* what;
    Stats stats;
    const char* name;
};

// Starts from the default Stats and applies the changes in the order given, so a later one wins
// where two set the same field, as Partial and Reservoir both do. Called with an empty list it
// gives the defaults, which the "joint stereo, no padding" case relies on.
Stats With(std::initializer_list<std::function<void(Stats&)>> changes) {
    Stats s;
    for (const auto& c : changes) c(s);
    return s;
}

// Each helper from here on returns a small function that edits one Stats, so a case names just
// what differs from the defaults. Values are captured by copy, since the helper's own arguments
// are gone by the time With runs the function.
auto Tag(const char* t) {
    return [t](Stats& s) { s.tag = t; };
}
auto ShortBlocks() {
    return [](Stats& s) { s.shortBlocks = true; };
}
auto Scfsi() {
    return [](Stats& s) { s.scfsi = true; };
}
auto Scaled() {
    return [](Stats& s) { s.scalefacScale = true; };
}
auto Mode(int m) {
    return [m](Stats& s) { s.mode = m; };
}
auto Padding() {
    return [](Stats& s) { s.padding = true; };
}
auto Original(int o) {
    return [o](Stats& s) { s.original = o; };
}
auto Copyright(int c) {
    return [c](Stats& s) { s.copyright = c; };
}
auto Vbr() {
    return [](Stats& s) { s.vbr = true; };
}
// Sets two fields together, because the reservoir size decides a name only when part of the frames
// was read.
auto Partial(int reservoir) {
    return [reservoir](Stats& s) {
        s.allFramesRead = false;
        s.reservoir = reservoir;
    };
}
auto Reservoir(int reservoir) {
    return [reservoir](Stats& s) { s.reservoir = reservoir; };
}
auto Ext(int e0, int e1, int e2, int e3) {
    return [=](Stats& s) {
        s.ext[0] = e0;
        s.ext[1] = e1;
        s.ext[2] = e2;
        s.ext[3] = e3;
    };
}
// Fills the ten tail bytes with one value and, if asked, gives the last byte another. Leaving out
// the second argument keeps tailLast at -1, so Record leaves the last byte like the rest.
auto Tail(int each, int last = -1) {
    return [=](Stats& s) {
        s.tailByte = each;
        s.tailLast = last;
    };
}

class Estimate : public ::testing::TestWithParam<EstimateCase> {};

// Runs once per case of the three suites below; the case's description is printed on failure to
// tell which row it was.
TEST_P(Estimate, Name) {
    EXPECT_EQ(EstimateEncoder(Record(GetParam().stats)), GetParam().name) << GetParam().what;
}

// A mark in the stream wins over the statistics: the VBRI case also carries short blocks, scfsi
// and scalefac_scale, which without a tag give "Lame". Lame, RCA and Gogo marks come back
// unchanged, even the trailing space of "Lame ". "FhG2" is not taken as a mark, so the plain
// stereo statistics decide.
INSTANTIATE_TEST_SUITE_P(
    Marks, Estimate,
    ::testing::Values(
        EstimateCase{"VBRI tag", With({Tag("FhG"), ShortBlocks(), Scfsi(), Scaled()}),
                     "FhG (fastenc)"},
        EstimateCase{"FhG is matched exactly", With({Tag("FhG2"), Mode(0)}), "Xing (old)"},
        EstimateCase{"lame tag", With({Tag("Lame 3.90")}), "Lame 3.90"},
        EstimateCase{"lame tag alone", With({Tag("Lame ")}), "Lame "},
        EstimateCase{"rca tag", With({Tag("RCA v1.0")}), "RCA v1.0"},
        EstimateCase{"gogo tags", With({Tag("Gogo (before 3.0)")}), "Gogo (before 3.0)"},
        EstimateCase{"gogo later", With({Tag("Gogo (3.0 or later)"), Mode(2)}),
                     "Gogo (3.0 or later)"}));

// The order of the rules matters here. Scfsi and scalefac_scale are looked at first, then joint
// stereo with padding and a cleared original bit, then VBR, then dual channel, and the reservoir
// last. With scalefac_scale, padding and the original bit, the tail sum decides: up to 160 is
// fastenc, 2550 is l3enc, and 161 to 2549 leaves both open. For a partial read the reservoir limit
// is inclusive: 80 gives "Unknown", while 79 falls through to the dist10 answer.
INSTANTIATE_TEST_SUITE_P(
    ShortBlocks, Estimate,
    ::testing::Values(
        EstimateCase{"scfsi and scalefac_scale", With({ShortBlocks(), Scfsi(), Scaled()}), "Lame"},
        EstimateCase{"scfsi only", With({ShortBlocks(), Scfsi()}), "Lame (old) or m3e"},
        EstimateCase{"padding, original 0", With({ShortBlocks(), Scaled(), Padding(), Original(0)}),
                     "FhG (fastenc or mp3enc)"},
        EstimateCase{"tail bytes all 255", With({ShortBlocks(), Scaled(), Padding(), Tail(255)}),
                     "FhG (l3enc)"},
        EstimateCase{"tail sum 160", With({ShortBlocks(), Scaled(), Padding(), Tail(16)}),
                     "FhG (fastenc)"},
        EstimateCase{"tail sum 0", With({ShortBlocks(), Scaled(), Padding(), Tail(0)}),
                     "FhG (fastenc)"},
        EstimateCase{"tail sum 161", With({ShortBlocks(), Scaled(), Padding(), Tail(16, 17)}),
                     "FhG (l3enc or fastenc)"},
        EstimateCase{"tail sum 2549", With({ShortBlocks(), Scaled(), Padding(), Tail(255, 254)}),
                     "FhG (l3enc or fastenc)"},
        EstimateCase{"no padding, VBR", With({ShortBlocks(), Scaled(), Vbr()}), "FhG (fastenc)"},
        EstimateCase{"no padding, CBR", With({ShortBlocks(), Scaled()}),
                     "FhG (ACM or producer pro)"},
        EstimateCase{"joint stereo, padding, original and copyright 0",
                     With({ShortBlocks(), Padding(), Original(0)}), "QDesign"},
        EstimateCase{"the same with copyright",
                     With({ShortBlocks(), Padding(), Original(0), Copyright(1)}), "Blade"},
        EstimateCase{"VBR", With({ShortBlocks(), Vbr()}), "Lame (old)"},
        EstimateCase{"VBR before dual channel", With({ShortBlocks(), Vbr(), Mode(2)}),
                     "Lame (old)"},
        EstimateCase{"dual channel with padding", With({ShortBlocks(), Mode(2), Padding()}),
                     "Blade"},
        EstimateCase{"dual channel before the reservoir test",
                     With({ShortBlocks(), Mode(2), Partial(100)}),
                     "dist10 encoder or other encoder"},
        EstimateCase{"partial scan, large reservoir", With({ShortBlocks(), Mode(0), Partial(100)}),
                     "Unknown"},
        EstimateCase{"partial scan, reservoir 80", With({ShortBlocks(), Mode(0), Partial(80)}),
                     "Unknown"},
        EstimateCase{"partial scan, reservoir 79", With({ShortBlocks(), Mode(0), Partial(79)}),
                     "dist10 encoder or other encoder"},
        EstimateCase{"full scan, large reservoir, padding",
                     With({ShortBlocks(), Mode(0), Reservoir(100), Padding()}), "Blade"},
        EstimateCase{"full scan, large reservoir", With({ShortBlocks(), Mode(0), Reservoir(100)}),
                     "dist10 encoder or other encoder"}));

// Without short blocks, dual channel is decided first: adding scfsi there gives "Unknown", not
// "Xing (new)". Intensity frames come next and outrank scfsi as well, and a single frame at index
// 1 is enough. Then scfsi, then streams whose frames are all mid/side, then the rest of joint
// stereo by padding and the original bit. Other modes end at "Xing (old)", where the nearly
// all-zero record also lands, since mode 0 is plain stereo.
INSTANTIATE_TEST_SUITE_P(
    LongBlocks, Estimate,
    ::testing::Values(
        EstimateCase{"dual channel, plain", With({Mode(2)}), "Shine"},
        EstimateCase{"dual channel, scfsi", With({Mode(2), Scfsi()}), "Unknown"},
        EstimateCase{"dual channel, scalefac_scale", With({Mode(2), Scaled()}), "Unknown"},
        EstimateCase{"intensity only", With({Ext(5, 1, 5, 0), Scfsi()}), "Xing (very old)"},
        EstimateCase{"mid/side and intensity", With({Ext(5, 0, 5, 2)}), "Xing (very old)"},
        EstimateCase{"scfsi", With({Scfsi()}), "Xing (new)"},
        EstimateCase{"always mid/side, padding, original and copyright 0",
                     With({Ext(0, 0, 10, 0), Padding(), Original(0)}), "QDesign (fast mode)"},
        EstimateCase{"the same with the original bit", With({Ext(0, 0, 10, 0), Padding()}),
                     "Unknown"},
        EstimateCase{"always mid/side, no padding", With({Ext(0, 0, 10, 0)}), "Unknown"},
        EstimateCase{"joint stereo, padding, original", With({Padding()}), "FhG (l3enc)"},
        EstimateCase{"joint stereo, padding, not original", With({Padding(), Original(0)}),
                     "FhG (fastenc or mp3enc)"},
        EstimateCase{"joint stereo, no padding", With({}), "FhG (ACM or producer pro)"},
        EstimateCase{"plain stereo", With({Mode(0)}), "Xing (old)"},
        EstimateCase{"mono", With({Mode(3), Ext(10, 0, 0, 0)}), "Xing (old)"},
        EstimateCase{
            "a cleared record",
            Stats{"", false, false, false, 0, false, 0, 0, false, 0, false, {0, 0, 0, 0}, 0, -1},
            "Xing (old)"}));

// A whole last frame gives "yes" whatever the name. The name counts only when the frame is cut:
// Lame and FhG then give "no", Blade still gives "yes", and Xing (old) or Unknown give "maybe".
TEST(CompleteText, Verdicts) {
    struct Case {
        const char* name;
        int whole;
        const char* verdict;
    };
    const Case cases[] = {
        {"Lame 3.90", 1, "yes"},  {"Lame 3.90", 0, "no"},         {"FhG (l3enc)", 0, "no"},
        {"Blade", 0, "yes"},      {"Xing (old)", 0, "maybe"},     {"Unknown", 0, "maybe"},
        {"Xing (old)", 1, "yes"}, {"Lame (old) or m3e", 0, "no"},
    };
    for (const Case& c : cases) {
        Mp3Result r{};
        r.lastFrameWhole = c.whole;
        EXPECT_EQ(CompleteText(c.name, r), c.verdict) << c.name << " " << c.whole;
    }
}

// Ten bytes of 255 must add up to 2550; read as signed characters they would be -1 each and sum to
// -10. Clearing one takes off exactly 255.
TEST(TailSum, UnsignedBytes) {
    Mp3Result r{};
    std::memset(r.tailBytes, 0xFF, sizeof r.tailBytes);
    EXPECT_EQ(TailSum(r), 2550);
    r.tailBytes[0] = 0;
    EXPECT_EQ(TailSum(r), 2295);
}

// The average bitrate is weighted before it is compared, and a limit must be exceeded, not just
// reached. The numbers beside the rows are weighted rates: 110 in VBR counts as 110 * 1.2 = 132,
// plain stereo 192 as 192 * 0.9 = 172.8, and mono 64 as 64 * 1.85 = 118.4, the last only when
// monoQuality is set. Pairs such as 128 and 129 hold each side of a limit. The limits also shift
// with the encoder name, the layer and MPEG-2.
TEST(GradeQuality, ThresholdsAndWeights) {
    struct Case {
        const char* name;
        const char* mode;
        int lsf, layer, average;
        bool vbr, monoQuality;
        int grade;
    };
    const Case cases[] = {
        {"Lame 3.90", "joint stereo", 0, 3, 128, false, false, 1},  // not above 128
        {"Lame 3.90", "joint stereo", 0, 3, 129, false, false, 2},
        {"Lame 3.90", "joint stereo", 0, 3, 110, true, false, 2},  // 132
        {"Lame 3.90", "joint stereo", 0, 3, 96, false, false, 0},
        {"Lame 3.90", "joint stereo", 0, 3, 97, false, false, 1},
        {"FhG (fastenc)", "mono", 0, 3, 64, false, false, 0},
        {"FhG (fastenc)", "mono", 0, 3, 64, false, true, 1},   // 118.4
        {"Xing (old)", "stereo", 0, 3, 192, false, false, 1},  // 172.8
        {"Xing (old)", "stereo", 0, 3, 214, false, false, 2},  // 192.6
        {"Unknown", "joint stereo", 0, 3, 112, false, false, 0},
        {"Unknown", "joint stereo", 0, 3, 113, false, false, 1},
        {"Unknown", "joint stereo", 0, 3, 161, false, false, 2},
        {"Unknown", "mono", 0, 3, 100, false, true, 2},                       // 185
        {"QDesign", "joint stereo", 0, 3, 161, false, false, 2},              // group 0
        {"QDesign (fast mode)", "joint stereo", 0, 3, 161, false, false, 1},  // group -1
        {"Gogo (3.0 or later)", "joint stereo", 0, 3, 150, false, false, 1},
        {"RCA v1.0", "joint stereo", 1, 3, 81, false, false, 2},  // MPEG-2: 80 / 56
        {"RCA v1.0", "joint stereo", 1, 3, 80, false, false, 1},
        {"Shine", "joint stereo", 1, 3, 112, false, false, 1},  // 112 / 80
        {"Shine", "joint stereo", 1, 3, 113, false, false, 2},
        {"Blade", "joint stereo", 0, 2, 224, false, false, 1},  // Layer II: 224 / 160
        {"dist10 encoder or other encoder", "joint stereo", 0, 2, 161, false, false, 1},
        {"Lame", "joint stereo", 0, 1, 289, false, false, 2},     // Layer I: 288 / 224
        {"Unknown", "joint stereo", 0, 1, 256, false, false, 0},  // 320 / 256
        {"Unknown", "stereo", 0, 3, 0, false, false, 0},
        {"Unknown", "", 0, 0, 500, false, false, 0},  // a record never scanned
    };
    for (const Case& c : cases) {
        // The channel mode reaches the grade as text, so the record's own mode field stays 0 even
        // in the mono and joint stereo rows.
        Mp3Result r{};
        r.lsf = c.lsf;
        r.layer = c.layer;
        r.avgBitrate = c.average;
        r.vbr = c.vbr;
        EXPECT_EQ(GradeQuality(c.name, c.mode, r, c.monoQuality), c.grade)
            << c.name << " " << c.mode << " " << c.average;
    }
}

}  // namespace
