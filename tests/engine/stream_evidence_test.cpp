// Evidence from fixed places of the file: Xing header, encoder marks, last frame.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/mp3_file.h"
#include "frame_writer.h"

namespace {

// One search for the mark. When found is false, frameCount is a filler that the test does not look
// at.
struct XingCase {
    const char* what;
    Bytes data;
    bool found;
    int32_t frameCount;
};

// The mark may start at most 1884 bytes from the start of the search, which is the end of a
// leading ID3v2 tag or, without one, the start of the file. Each limit is tested from both sides,
// 1884 and 1885.
TEST(FindXingHeader, SearchWindowAndOffsets) {
    const Bytes xing = XingPayload(1234, 0x0F, 0x01020304);
    const Bytes tag = Id3v2OfSize(3000);
    const XingCase cases[] = {
        {"at offset 1884", Concat({Bytes(1884, 0), xing, Bytes(500, 0)}), true, 1234},
        {"at offset 1885", Concat({Bytes(1885, 0), xing, Bytes(500, 0)}), false, 0},
        {"at 0", Concat({xing, Bytes(3000, 0)}), true, 1234},
        {"behind a leading tag, 1884 from its end", Concat({tag, Bytes(1884, 0), xing}), true,
         1234},
        {"behind a leading tag, 1885 from its end", Concat({tag, Bytes(1885, 0), xing}), false, 0},
        {"the first of two marks", Concat({Bytes(40, 0), XingPayload(7), XingPayload(9)}), true, 7},
        {"none", Bytes(4000, 'X'), false, 0},
    };
    for (const XingCase& c : cases) {
        CMp3File f;
        ASSERT_TRUE(f.OpenMemory(c.data.data(), c.data.size()));
        // An arbitrary place away from the start: the search must neither depend on the current
        // position nor leave it changed.
        f.Seek(17);
        XingHeader h{};
        EXPECT_EQ(f.FindXingHeader(h), c.found) << c.what;
        EXPECT_EQ(f.Tell(), 17) << c.what << ": position restored";
        // After a failed search only the result and the position are checked; the contents of h
        // are left open.
        if (!c.found) continue;
        // The four magic bytes have no terminating zero, so the length is given explicitly.
        EXPECT_EQ(std::string(h.magic, 4), "Xing") << c.what;
        EXPECT_EQ(h.frameCount, c.frameCount) << c.what;
        // Only the payload built at the top has known flags, byte count and table. The two-mark
        // case uses XingPayload's defaults and checks the frame count alone.
        if (c.frameCount == 1234) {
            EXPECT_EQ(h.flags, 0x0F);
            // The frame count is converted to a number, while the byte count stays an array in
            // file order, so 0x01020304 must appear as 1, 2, 3, 4.
            const uint8_t bytes[4] = {1, 2, 3, 4};
            EXPECT_EQ(0, std::memcmp(h.byteCount, bytes, 4)) << "byte count as stored";
            EXPECT_EQ(h.toc[0], 0);
            // Entries 0 and 99 are the two ends of the hundred-entry table, so a table copied from
            // a shifted offset or cut short would show.
            EXPECT_EQ(h.toc[99], 198);
        }
    }
}

TEST(FindXingHeader, AMarkNearTheEndCopiesOnlyTheBytesThatExist) {
    // After the mark come flags of 1, a frame count of 00 00 01 00, which is 256, and just two of
    // the four byte count bytes. The data ends there, before any table.
    Bytes data = Concat({Bytes(100, 0), Text("Xing"), Bytes{0, 0, 0, 1, 0, 0, 1, 0}, Bytes{9, 9}});
    CMp3File f;
    ASSERT_TRUE(f.OpenMemory(data.data(), data.size()));
    XingHeader h;
    // A fill other than zero, so that the zeros expected below must have been written by the
    // search and were not there before.
    std::memset(&h, 0xAA, sizeof h);
    ASSERT_TRUE(f.FindXingHeader(h));
    EXPECT_EQ(h.flags, 1);
    EXPECT_EQ(h.frameCount, 256);
    EXPECT_EQ(h.byteCount[0], 9);
    EXPECT_EQ(h.byteCount[1], 9);
    EXPECT_EQ(h.byteCount[2], 0) << "missing bytes read as zero";
    for (uint8_t b : h.toc) ASSERT_EQ(b, 0);

    // Here even the flags are cut, with two of their four bytes present. The mark still counts as
    // found.
    const Bytes cut = Concat({Bytes(10, 0), Text("Xing"), Bytes{0, 0}});
    CMp3File g;
    ASSERT_TRUE(g.OpenMemory(cut.data(), cut.size()));
    // h still holds flags 1 and frame count 256 from the search above, so the zeros below also
    // prove that old contents do not survive.
    ASSERT_TRUE(g.FindXingHeader(h));
    EXPECT_EQ(h.flags, 0);
    EXPECT_EQ(h.frameCount, 0);
}

// The order of the marks decides, not their place in the block: LAME beats a VBRI that stands
// before it, and MPGE beats an earlier GOGO. Up to four bytes after LAME and up to five after the
// RCA mark are added to the name, so "LAME3.92xyz" gives "Lame 3.92" and " v1.02" gives " v1.0".
TEST(MatchEncoderString, FirstMarkInOrderDecides) {
    struct Case {
        const char* what;
        // A std::string built with the s suffix keeps zero bytes inside the literal; a plain
        // literal would end at the first one.
        std::string block;
        std::string expected;
    };
    using namespace std::string_literals;
    // One literal below is split after \x1F because a hex escape takes in every hex digit that
    // follows, and "99" would become part of it.
    const Case cases[] = {
        {"lame version", "....LAME3.92xyz", "Lame 3.92"},
        {"cut at a zero byte", "LAME3.9\0zz"s, "Lame 3.9"},
        {"mark followed by zero", "LAME\0\0\0\0"s, "Lame "},
        {"cut at the end of the block", "abcLAME3.", "Lame 3."},
        {"mark last in the block", "abcLAME", "Lame "},
        {"raw bytes with zeros before the mark", "\0\0\xFF\xFBLAME3.99"s, "Lame 3.99"},
        // Version bytes end at the first byte that is not printable ASCII, as at a zero.
        {"cut at the next frame's header (lame at 32 kbit/s)", "LAME3.\xFF\xFB\x50\xC4"s,
         "Lame 3."},
        {"cut at a byte above ASCII", "LAME\xE9\x80\x81z"s, "Lame "},
        {"cut at a control byte",
         "LAME3\x1F"
         "99"s,
         "Lame 3"},
        {"cut at DEL", "LAME3.9\x7F"s, "Lame 3.9"},
        {"a space is printable", "LAME3 9x"s, "Lame 3 9x"},
        {"rca", "xxRCA mp3PRO Encoder v1.02 more", "RCA  v1.0"},
        {"rca bytes cut at zero", "RCA mp3PRO Encoder2\0"s, "RCA 2"},
        {"rca bytes cut at a byte above ASCII", "RCA mp3PRO Encoder1.0\xFF"s, "RCA 1.0"},
        {"lame wins over an earlier vbri", "VBRI.......LAME3.92", "Lame 3.92"},
        {"lame wins over rca", "RCA mp3PRO Encoder 1.0 LAME3.97", "Lame 3.97"},
        {"vbri", "....VBRI....", "FhG"},
        {"mpge before gogo", "GOGO..MPGE", "Gogo (before 3.0)"},
        {"gogo", "..GOGO..", "Gogo (3.0 or later)"},
        {"case matters", "lame Lame vbri gogo", ""},
        {"a partial mark", "LAM", ""},
        {"nothing", std::string(1024, '\0'), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMp3File::MatchEncoderString(reinterpret_cast<const uint8_t*>(c.block.data()),
                                               c.block.size()),
                  c.expected)
            << c.what;
    }
    // An empty block may come with a null pointer; the result is an empty name.
    EXPECT_EQ(CMp3File::MatchEncoderString(nullptr, 0), "");
}

TEST(FindEncoderString, AfterTheTagThenTheLastBlock) {
    const Bytes tag = Id3v2OfSize(5000);
    const Bytes audio = Frames(FrameSpec{}, 20);  // 8340 bytes without marks
    struct Case {
        const char* what;
        Bytes data;
        std::string expected;
    };
    // Two blocks are searched one after the other, so the mark order holds within a block only:
    // VBRI in the first block wins although LAME, in the last one, ranks higher. The mark at
    // offset 2000 of a file of 10348 bytes lies in neither block.
    const Case cases[] = {
        {"lame and vbri after the tag", Concat({tag, Text("LAME3.92 VBRI"), audio}), "Lame 3.92"},
        {"a mark inside the tag is skipped",
         Concat({Id3v2(Id3Layout{3, 0, {{"COMM", Text("LAME3.98"), UINT32_MAX}}, 0, -1, false, 6}),
                 audio}),
         ""},
        {"gogo in the last 1024 bytes", Concat({tag, audio, Text("GOGO")}), "Gogo (3.0 or later)"},
        {"mpge and gogo in the first block", Concat({Text("GOGO MPGE"), audio}),
         "Gogo (before 3.0)"},
        {"the first block wins over the last", Concat({Text("VBRI"), audio, Text("LAME3.99")}),
         "FhG"},
        {"a mark between the two blocks", Concat({Bytes(2000, 0), Text("LAME3.99"), audio}), ""},
        {"a file smaller than a block", Concat({Bytes(300, 0), Text("LAME3.90")}), "Lame 3.90"},
    };
    for (const Case& c : cases) {
        CMp3File f;
        ASSERT_TRUE(f.OpenMemory(c.data.data(), c.data.size()));
        EXPECT_EQ(f.FindEncoderString(), c.expected) << c.what;
    }
}

// A last frame whose bytes 11 to 2 before its end are 1..10, its final byte 0xEE.
Bytes MarkedLastFrame(const FrameSpec& s) {
    Bytes frame = Frame(s);
    // In a 417-byte frame these are bytes 406 to 415.
    for (int i = 0; i < 10; ++i) frame[frame.size() - 11 + size_t(i)] = uint8_t(i + 1);
    // The final byte differs from the run, so a copy of the last ten bytes, one place too far,
    // would end in 0xEE instead of 10.
    frame.back() = 0xEE;
    return frame;
}

TEST(FindLastFrame, TailWalk) {
    const FrameSpec s;
    const Bytes body = Frames(s, 30);
    const Bytes last = MarkedLastFrame(s);
    const Bytes whole = Frame(s);
    // 200 of 417 bytes: the header is whole, but the frame it announces runs past the end of the
    // data, which makes the result -1.
    const Bytes halfFrame(whole.begin(), whole.begin() + 200);
    struct Case {
        const char* what;
        Bytes data;
        int expected;
    };
    // What follows the last whole frame decides. Bytes that are no header leave the result at 1,
    // and so do three bytes of one, because a header needs four.
    const Case cases[] = {
        {"whole frames, nothing after", Concat({body, last}), 1},
        {"whole frames, then an ID3v1 tag", Concat({body, last, Id3v1()}), 1},
        {"whole frames, then text", Concat({body, last, Text("trailing junk of some length")}), 1},
        {"cut in the middle of the last frame", Concat({body, last, halfFrame}), -1},
        {"a header in the last bytes", Concat({body, last, Bytes{0xFF, 0xFB, 0x90}}), 1},
        {"no frames at all", Bytes(5000, 0), -1},
        {"more than the tail area", Concat({Frames(s, 1000), last}), 1},
    };
    for (const Case& c : cases) {
        CMp3File f;
        ASSERT_TRUE(f.OpenMemory(c.data.data(), c.data.size()));
        uint8_t tail[10];
        // A known fill makes any write to the buffer visible when the search fails.
        std::memset(tail, 0xCC, sizeof tail);
        EXPECT_EQ(f.FindLastFrame(tail), c.expected) << c.what;
        if (c.expected == 1) {
            for (int i = 0; i < 10; ++i) EXPECT_EQ(tail[i], i + 1) << c.what << " byte " << i;
        } else {
            for (uint8_t b : tail) EXPECT_EQ(b, 0xCC) << c.what << ": tail untouched";
        }
        // The buffer is optional, and the result must be the same without it.
        EXPECT_EQ(f.FindLastFrame(nullptr), c.expected) << c.what << " without a buffer";
    }
}

TEST(FindLastFrame, TailAreaOfALargeFileStartsNearItsEnd) {
    // Junk well before the tail area does not matter; frames end cleanly.
    const FrameSpec s;
    Bytes data = Concat(
        {Bytes(100000, 0), Frames(s, 100), Bytes(50000, 0), Frames(s, 1000), MarkedLastFrame(s)});
    CMp3File f;
    ASSERT_TRUE(f.OpenMemory(data.data(), data.size()));
    uint8_t tail[10] = {};
    EXPECT_EQ(f.FindLastFrame(tail), 1);
    EXPECT_EQ(tail[9], 10);

    // The same stream followed by more than the tail area of junk: nothing found there.
    Append(data, Bytes(CMp3File::kTailArea + 10, 0));
    CMp3File g;
    ASSERT_TRUE(g.OpenMemory(data.data(), data.size()));
    // -1 although the file holds many whole frames, because the search does not go back beyond the
    // tail area.
    EXPECT_EQ(g.FindLastFrame(tail), -1);
}

}  // namespace
