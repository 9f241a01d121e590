// Leading ID3v2 and trailing ID3v1 tags.

#include "engine/id3_tag.h"

#include <gtest/gtest.h>

#include "engine/mp3_file.h"
#include "frame_writer.h"

namespace {

// Builds ID3 tags in memory, many with sizes that contradict their contents, and checks what
// CID3Tag and CMp3File make of them. Fr makes one frame whose declared size can differ from its
// real data, and an Id3Layout with its frames becomes bytes through Id3v2. CID3Tag then parses
// those bytes from memory or from a written file, and the tests compare presence, frame count and
// the index of the cue sheet frame. The last two tests use CMp3File alone: where it stands after
// skipping a leading tag, and where it finds a trailing one.
Id3Frame Fr(const std::string& id, const std::string& data, uint32_t declared = UINT32_MAX) {
    return Id3Frame{id, Text(data), declared};
}

// One tag and what the parser should report for it. cueIndex counts from zero among the parsed
// frames, with -1 when no cue sheet is found: TIT2, TPE1, GEOB gives 2.
struct CueCase {
    const char* what;
    Bytes tag;
    int present;
    size_t frames;
    int cueIndex;
};

TEST(ID3Tag, FramesAndCueSheet) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded zeros. Built from a plain C string, the text would end at
    // its first character, which is a zero.
    const std::string cue = "\0application/x-cue\0cue\0desc\0CUESHEET FILE \"a.wav\""s;
    Id3Layout big;
    big.frames = {Fr("TIT2", "title"), Fr("GEOB", cue)};
    // The padding alone takes the tag past 100000 bytes, so even the small frames ahead of it are
    // expected to go uncounted.
    big.paddingBytes = 100001;
    Id3Layout extended;
    extended.extendedHeader = true;
    extended.frames = {Fr("GEOB", cue)};
    Id3Layout extendedTooLarge = extended;
    extendedTooLarge.extendedSize = 0xFFFFFFF0;
    // The extended header's ten bytes count against the tag size: of a declared 20 bytes,
    // ten are left for frames, so the walk stops after the first frame (13 bytes).
    Id3Layout extendedConsumes;
    extendedConsumes.extendedHeader = true;
    extendedConsumes.frames = {Fr("TIT2", "abc"), Fr("GEOB", cue)};
    extendedConsumes.declaredSize = 20;

    const CueCase cases[] = {
        {"TIT2, TPE1, GEOB with a cue sheet",
         Id3v2(Id3Layout{
             3, 0, {Fr("TIT2", "t"), Fr("TPE1", "a"), Fr("GEOB", cue)}, 20, -1, false, 6}),
         1, 3, 2},
        {"only the first GEOB counts",
         Id3v2(Id3Layout{3, 0, {Fr("GEOB", "other data"), Fr("GEOB", cue)}, 0, -1, false, 6}), 1, 2,
         -1},
        {"GEOB without a cue sheet",
         Id3v2(Id3Layout{3, 0, {Fr("GEOB", "CUE SHEET")}, 0, -1, false, 6}), 1, 1, -1},
        {"identifier compared exactly", Id3v2(Id3Layout{3, 0, {Fr("geob", cue)}, 0, -1, false, 6}),
         1, 1, -1},
        {"ID3v2.2 three-character frames",
         Id3v2(Id3Layout{2, 0, {Fr("GEO", cue)}, 0, -1, false, 6}), 1, 1, -1},
        {"tag larger than 100000: present, no frames", Id3v2(big), 1, 0, -1},
        {"padding ends the walk", Id3v2(Id3Layout{4, 0, {Fr("TIT2", "t")}, 30, -1, false, 6}), 1, 1,
         -1},
        {"extended header skipped", Id3v2(extended), 1, 1, 0},
        {"extended header counts against the tag size", Id3v2(extendedConsumes), 1, 1, -1},
        {"no tag", Text("no tag here at all"), 0, 0, -1},
        {"just the mark", Text("ID3"), 1, 0, -1},
        {"header cut short", Text("ID3\x03\x00\x00\x00\x00"), 1, 0, -1},
    };
    for (const CueCase& c : cases) {
        // A new object for each case, so frames of one tag cannot be counted for the next.
        CID3Tag tag;
        tag.Parse("x.mp3", c.tag.data(), c.tag.size());
        EXPECT_EQ(tag.Present(), c.present) << c.what;
        EXPECT_EQ(tag.Frames().size(), c.frames) << c.what;
        std::string id;
        EXPECT_EQ(tag.FindCueSheet(&id), c.cueIndex) << c.what;
    }
}

TEST(ID3Tag, HostileSizesEndTheWalkInsideTheData) {
    // Each of these would walk outside the data or forever if sizes were signed or unchecked.
    struct Case {
        const char* what;
        Bytes tag;
        size_t frames;
    };
    Id3Layout negative;
    // Read as a signed number this size is -10. Added to the ten-byte frame header it gives a step
    // of 0, and the walk would stay on the same frame.
    negative.frames = {Fr("TIT2", "abc", 0xFFFFFFF6), Fr("GEOB", "CUESHEET")};
    Id3Layout beyond;
    beyond.frames = {Fr("TIT2", "abc", 90000)};
    Id3Layout zeroSized;
    // An empty frame still takes its ten header bytes, so the walk moves on and counts all fifty.
    for (int i = 0; i < 50; ++i) zeroSized.frames.push_back(Fr("TXXX", ""));
    Id3Layout bogusExtended;
    bogusExtended.extendedHeader = true;
    bogusExtended.extendedSize = 0xFFFFFFF0;
    bogusExtended.frames = {Fr("GEOB", "CUESHEET")};
    Id3Layout claimsMore;
    claimsMore.frames = {Fr("TIT2", "abc")};
    // This stays below 100000, so the tag is not refused for its size alone and the end of the
    // data has to stop the walk.
    claimsMore.declaredSize = 99000;  // the data ends long before

    const Case cases[] = {
        {"frame size with the top bit set", Id3v2(negative), 0},
        {"frame running past the data", Id3v2(beyond), 0},
        {"fifty empty frames", Id3v2(zeroSized), 50},
        {"tag size larger than the data", Id3v2(claimsMore), 1},
    };
    for (const Case& c : cases) {
        CID3Tag tag;
        EXPECT_EQ(tag.Parse("x", c.tag.data(), c.tag.size()), 1) << c.what;
        EXPECT_EQ(tag.Frames().size(), c.frames) << c.what;
    }
    // An extended header that does not fit in the tag is not used: frames start at byte 10.
    CID3Tag ext;
    const Bytes extTag = Id3v2(bogusExtended);
    ext.Parse("x", extTag.data(), extTag.size());
    EXPECT_EQ(ext.ExtendedHeader(), 1);
    ASSERT_FALSE(ext.Frames().empty());
    // Byte 10 is where the extended header's size field was written, so its four bytes come out as
    // the identifier of the first frame.
    EXPECT_EQ(std::string(ext.Frames()[0].id), "\xFF\xFF\xFF\xF0");
}

TEST(ID3Tag, ReadsOnlyTheFirst100000Bytes) {
    Id3Layout layout;
    // The first frame ends at 10 + 10 + 98000 = 98020. The second has 10 + 3008 bytes and ends at
    // 101038, beyond the 100000 bytes read.
    layout.frames = {Fr("TIT2", std::string(98000, 't')),
                     Fr("GEOB", "CUESHEET" + std::string(3000, 'c'))};
    // Smaller than the real size, because a tag declared larger than 100000 would yield no frames
    // at all.
    layout.declaredSize = 99000;
    const Bytes tag = Id3v2(layout);
    ASSERT_GT(tag.size(), 100000u);
    const std::string path = WriteTestFile("bigtag.mp3", Concat({tag, Frames(FrameSpec{}, 10)}));
    CID3Tag t;
    EXPECT_EQ(t.Read(path), 1);
    EXPECT_EQ(t.Frames().size(), 1u) << "the GEOB frame runs past the bytes read";
    EXPECT_EQ(t.FindCueSheet(nullptr), -1);
    // The object still holds the tag read above, yet an empty path and a missing file must both
    // give 0.
    EXPECT_EQ(t.Read(""), 0);
    EXPECT_EQ(t.Read(TestDataDir() + "/none.mp3"), 0);
}

TEST(SkipID3v2, LeavesThePositionBehindTheTag) {
    Bytes data = Concat({Id3v2OfSize(2058), Bytes(100, 0)});
    CMp3File f;
    ASSERT_TRUE(f.OpenMemory(data.data(), data.size()));
    // Starting away from the beginning shows that the tag is looked for at byte 0, not at the
    // current position.
    f.Seek(50);
    EXPECT_EQ(f.SkipID3v2(), 1);
    EXPECT_EQ(f.Tell(), 2058);

    // The size bytes' top bits are not masked off.
    data[6] = 0;
    data[7] = 0;
    data[8] = 0x80;
    data[9] = 0x05;
    CMp3File h;
    ASSERT_TRUE(h.OpenMemory(data.data(), data.size()));
    EXPECT_EQ(h.SkipID3v2(), 1);
    // 0x80 in the third size byte counts as 128 * 128 = 16384, so the position is 16399, beyond
    // the 2158 bytes of data. With the top bit masked off it would be 15.
    EXPECT_EQ(h.Tell(), 10 + 128 * 128 + 5);

    const Bytes none = Text("nothing to skip");
    CMp3File g;
    ASSERT_TRUE(g.OpenMemory(none.data(), none.size()));
    g.Seek(5);
    EXPECT_EQ(g.SkipID3v2(), 0);
    // Without a tag the position goes back to the start instead of staying at 5.
    EXPECT_EQ(g.Tell(), 0);
}

TEST(GetID3v1Pos, LastHundredTwentyEightBytes) {
    struct Case {
        const char* what;
        Bytes data;
        int64_t expected;
    };
    // The mark counts only exactly 128 bytes before the end. In the fourth case the data has 303
    // bytes, so a tag would start at 175, but the mark is at 200.
    const Case cases[] = {
        {"frames and a tag", Concat({Frames(FrameSpec{}, 3), Id3v1()}), 3 * 417},
        {"TAG plus 125 bytes only", Id3v1(), 0},
        {"no tag", Frames(FrameSpec{}, 3), -1},
        {"TAG too near the end", Concat({Bytes(200, 0), Text("TAG"), Bytes(100, 0)}), -1},
        {"shorter than 128 bytes", Concat({Text("TAG"), Bytes(100, 0)}), -1},
    };
    for (const Case& c : cases) {
        CMp3File f;
        ASSERT_TRUE(f.OpenMemory(c.data.data(), c.data.size()));
        f.Seek(40);
        EXPECT_EQ(f.GetID3v1Pos(), c.expected) << c.what;
        // The position returns to the start whether or not a tag was found.
        EXPECT_EQ(f.Tell(), 0) << c.what;
    }
}

}  // namespace
