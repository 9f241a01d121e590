// The file object's reads, bit reader and sync search.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "engine/mp3_file.h"
#include "frame_writer.h"

namespace {

// MPEG-2.5 Layer III, 8 kbit/s at 8000 Hz: 72-byte frames.
FrameSpec Small() {
    // The frame length is 72 x 8000 / 8000 = 72 bytes; MPEG-2.5 Layer III uses the factor 72 where
    // MPEG-1 uses 144.
    FrameSpec s;
    s.version = Version::Mpeg25;
    s.bitrateIndex = 1;
    s.sampleRateIndex = 2;
    s.mode = 3;
    return s;
}

// MPEG-1 Layer III, 320 kbit/s at 32000 Hz with padding: 1441-byte frames.
FrameSpec Large() {
    // 144 x 320000 / 32000 = 1440 bytes, and padding adds one.
    FrameSpec s;
    s.bitrateIndex = 14;
    s.sampleRateIndex = 2;
    s.padding = true;
    return s;
}

// Writes over what is there and grows the data with zeros when the part does not fit. It never
// shortens the data, so a caller that needs an exact size must cut it afterwards.
void Place(Bytes& data, size_t at, const Bytes& part) {
    if (data.size() < at + part.size()) data.resize(at + part.size(), 0);
    std::copy(part.begin(), part.end(), data.begin() + long(at));
}

// Searches with a chain of five from the given position. The result counts from that position, not
// from the start of the data, while posAfter receives the absolute position.
int SyncAt(const Bytes& data, int64_t from, int64_t* posAfter = nullptr) {
    CMp3File f;
    EXPECT_TRUE(f.OpenMemory(data.data(), data.size()));
    f.Seek(from);
    const int found = f.FindSync(5);
    if (posAfter) *posAfter = f.Tell();
    return found;
}

TEST(FindSync, ChainRulesAtTheEndOfTheData) {
    const FrameSpec f;  // 417-byte frames
    struct Case {
        const char* what;
        Bytes data;
        int expected;
    };
    // Five words are examined, but the fifth need not be a header; it only has to leave more than
    // four bytes behind the point the chain reaches. Four frames end at 1668: with 1673 bytes,
    // 1668 + 4 is inside and the chain holds, with 1672 it is not. A valid fifth header moves that
    // point on by its own frame, to 2085.
    const Case cases[] = {
        {"four chained headers, a junk fifth word, one byte to spare",
         Concat({Frames(f, 4), Bytes(5, 0)}), 0},
        {"the fifth word ends exactly at the end of the data", Concat({Frames(f, 4), Bytes(4, 0)}),
         -1},
        {"a valid fifth header whose frame runs to the end", Frames(f, 5), -1},
        {"a valid fifth header with five bytes after its frame",
         Concat({Frames(f, 5), Bytes(5, 0)}), 0},
        {"three chained headers only", Concat({Frames(f, 3), Bytes(10000, 0)}), -1},
        {"junk before the stream", Concat({Text("not audio at all, just text"), Frames(f, 6)}), 27},
        {"empty data", Bytes{}, -1},
        {"three bytes", Bytes{0xFF, 0xFB, 0x90}, -1},
    };
    for (const Case& c : cases) {
        int64_t pos = -1;
        EXPECT_EQ(SyncAt(c.data, 0, &pos), c.expected) << c.what;
        if (c.expected >= 0) {
            EXPECT_EQ(pos, c.expected) << c.what << ": left at the first header";
        }
    }
}

TEST(FindSync, SearchStartsAtTheCurrentPosition) {
    const Bytes data = Concat({Frames(FrameSpec{}, 10), Bytes(3000, 0), Frames(Small(), 40)});
    int64_t pos = 0;
    // From inside the first frame, the next frame boundary is found.
    EXPECT_EQ(SyncAt(data, 100, &pos), 317);
    // 100 + 317 = 417, the start of the second frame.
    EXPECT_EQ(pos, 417);
    // From the zeros, the second stream is found relative to the start of the search.
    EXPECT_EQ(SyncAt(data, 4170 + 1000, &pos), 2000);
    // The second stream starts at 7170, which is 2000 after the search's start at 5170.
    EXPECT_EQ(pos, 4170 + 3000);
}

TEST(FindSync, OnlyTheFirstHalfOfTheBlockHoldsCandidates) {
    // The block is 1,024,000 bytes, so candidates end at 512,000: a stream at 500,000 is found and
    // one at 600,000 is not, although the block contains it.
    for (const auto& [offset, expected] : {std::pair{600000, -1}, std::pair{500000, 500000}}) {
        Bytes data(size_t(offset), 0);
        Append(data, Frames(FrameSpec{}, 1300));
        // In shorter data the block would be cut to what is there, and the limit under test would
        // move with it.
        ASSERT_GT(data.size(), CMp3File::kSyncBlock);
        EXPECT_EQ(SyncAt(data, 0), expected) << "first frame at " << offset;
    }
}

TEST(FindSync, AChainRunningIntoTheLastFourBytesEndsTheWholeSearch) {
    // Candidate 0 chains two large frames; a chain of small frames at 100 would fit.
    Bytes data(3000, 0);
    Place(data, 0, Frame(Large()));
    Place(data, 1441, Frame(Large()));
    // These frames, at 100, 172, 244 and 316, overwrite the inside of the first large frame and
    // leave its header intact, so candidate 0 is still tried first.
    for (int i = 0; i < 4; ++i) Place(data, 100 + 72 * size_t(i), Frame(Small()));
    data.resize(3000);
    EXPECT_EQ(SyncAt(data, 0), 100) << "the second large frame's successor is junk";

    // A third header at 2882 points past the end: the search fails although 100 fits.
    Bytes blocked = data;
    // 2882 is 2 x 1441, just where the second large frame points. Placing 417 bytes there grows
    // the data to 3299, so it is cut back to 3000 to make the new frame run past the end.
    Place(blocked, 2882, Frame(FrameSpec{}));
    blocked.resize(3000);
    int64_t pos = 0;
    EXPECT_EQ(SyncAt(blocked, 0, &pos), -1);
    EXPECT_EQ(pos, 3000) << "left after the block";
}

TEST(IsMp3, LooksAtTheSecondHalf) {
    struct Case {
        const char* what;
        Bytes data;
        bool expected;
    };
    // The middle of the file decides. Text followed by a stream has its middle at 66,700, inside
    // the frames; a stream of 83,400 bytes followed by 90,000 of text has it at 86,700, in the
    // text.
    const Case cases[] = {
        {"text, then a stream", Concat({Bytes(50000, 'x'), Frames(FrameSpec{}, 200)}), true},
        {"a stream, then text", Concat({Frames(FrameSpec{}, 200), Bytes(90000, 'x')}), false},
        {"a large leading tag holding the middle",
         Concat({Id3v2OfSize(600000), Frames(FrameSpec{}, 200)}), true},
        {"a tag that claims more than it holds: searched from the middle again",
         Concat({Id3v2OfSize(0), Bytes(40000, 0), Frames(FrameSpec{}, 100), Bytes(20000, 0)}),
         true},
        {"empty", Bytes{}, false},
    };
    for (const Case& c : cases) {
        Bytes data = c.data;
        // The case is recognised by the start of its label, so a change to that text must be made
        // here too.
        if (std::string(c.what).rfind("a tag that claims", 0) == 0) {
            // Declared size 90000: the tag's end lies in the junk after the stream.
            Bytes size;
            // An ID3v2 size is four bytes of seven bits each, stored from offset 6 of the tag.
            // 90000 becomes 00 05 3F 10, as 5 x 16384 + 63 x 128 + 16.
            PutSyncSafe(size, 90000);
            std::copy(size.begin(), size.end(), data.begin() + 6);
        }
        CMp3File f;
        EXPECT_EQ(f.IsMp3Memory(data.data(), data.size()), c.expected) << c.what;
        const std::string path = WriteTestFile("ismp3.bin", data);
        CMp3File g;
        EXPECT_EQ(g.IsMp3(path), c.expected) << c.what << " (file)";
    }
}

TEST(ReadBits, MostSignificantFirstAndZeroBitsPastTheEnd) {
    const Bytes data = {0xAB, 0xCD, 0xEF};
    CMp3File f;
    ASSERT_TRUE(f.OpenMemory(data.data(), data.size()));
    f.ResetBits();
    // The reads cross byte borders on purpose: A, then BCD, then EF split into its top bit, 1, and
    // the remaining seven, 6F. That uses up all 24 bits.
    EXPECT_EQ(f.ReadBits(4), 0xAu);
    EXPECT_EQ(f.ReadBits(12), 0xBCDu);
    EXPECT_EQ(f.ReadBits(1), 1u);
    EXPECT_EQ(f.ReadBits(7), 0x6Fu);
    EXPECT_EQ(f.ReadBits(16), 0u) << "past the end";
    EXPECT_EQ(f.ReadBits(24), 0u);
}

TEST(ReadBits, MatchesABitStringOverManyFields) {
    // Random-looking field widths against a reference bit string.
    BitWriter w;
    std::vector<std::pair<uint32_t, int>> fields;
    uint32_t x = 12345;
    for (int i = 0; i < 500; ++i) {
        x = x * 1103515245u + 12345u;
        // The top five bits give 0 to 31, the remainder 0 to 23, so widths run from 1 to 24. At
        // that size the shift in the mask below stays within 32 bits.
        const int bits = 1 + int(x >> 27) % 24;
        const uint32_t value = (x >> 3) & ((1u << bits) - 1);
        fields.push_back({value, bits});
        w.Put(value, bits);
    }
    const Bytes data = w.bytes();
    CMp3File f;
    ASSERT_TRUE(f.OpenMemory(data.data(), data.size()));
    f.ResetBits();
    for (size_t i = 0; i < fields.size(); ++i) {
        ASSERT_EQ(f.ReadBits(fields[i].second), fields[i].first) << "field " << i;
    }
}

TEST(ReadHeaderWord, BigEndianAndAllOnesAcrossTheEnd) {
    const Bytes data = {0xFF, 0xFB, 0x90, 0x64, 0x12, 0x34};
    CMp3File f;
    ASSERT_TRUE(f.OpenMemory(data.data(), data.size()));
    EXPECT_EQ(f.ReadHeaderWord(), 0xFFFB9064u);
    // A word that does not fit is not padded with the bytes that exist. All ones cannot pass for a
    // valid header, since its bitrate index of 15 is forbidden.
    EXPECT_EQ(f.ReadHeaderWord(), 0xFFFFFFFFu) << "two bytes left";
    f.Seek(4);
    f.Seek(100);
    EXPECT_EQ(f.ReadHeaderWord(), 0xFFFFFFFFu) << "past the end";
}

TEST(Open, ReadsRegularFilesOnly) {
    const std::string dir = TestDataDir();
    const std::string fifo = dir + "/pipe.mp3";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading blocks until a writer comes: it must be refused at once.
    auto refused = std::async(std::launch::async, [&] {
        CMp3File a, b;
        return !a.Open(fifo) && !b.IsMp3(fifo);
    });
    // The opening runs on another thread so that a blocked call shows up as a timeout here.
    ASSERT_EQ(refused.wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "opening a FIFO blocked";
    EXPECT_TRUE(refused.get());

    CMp3File folder;
    EXPECT_FALSE(folder.Open(dir)) << "a folder";
    CMp3File missing;
    EXPECT_FALSE(missing.Open(dir + "/missing.mp3"));
    EXPECT_FALSE(missing.IsOpen());

    const std::string file = WriteTestFile("plain.mp3", Frames(FrameSpec{}, 3));
    CMp3File ok;
    ASSERT_TRUE(ok.Open(file));
    // Three frames of 417 bytes, 1251 in all.
    EXPECT_EQ(ok.FileSize(), 3 * 417);
    EXPECT_EQ(ok.Tell(), 0);
    EXPECT_EQ(ok.FileName(), file);
}

TEST(Open, BufferedReadsSeeTheWholeFile) {
    // Larger than the read buffer, with a pattern that shows any misplaced byte.
    Bytes data(300000);
    // i * 7 alone repeats every 256 bytes. The second term changes every 2048 bytes, so data
    // misplaced by a whole 64 KiB buffer is off by 32 and is noticed.
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + (i >> 11));
    const std::string path = WriteTestFile("pattern.bin", data);
    CMp3File f;
    ASSERT_TRUE(f.Open(path));
    // The places lie on both sides of a buffer's edge, jump backwards, and come close to the end,
    // where fewer than 16 bytes are left: one at 299999 and ten at 299990.
    const int64_t seeks[] = {0, 65535, 65536, 1, 200000, 299999, 131071, 299990};
    for (int64_t at : seeks) {
        f.Seek(at);
        uint8_t got[16] = {};
        const size_t n = f.Read(got, sizeof got);
        ASSERT_EQ(n, std::min<size_t>(16, data.size() - size_t(at))) << at;
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(got[i], data[size_t(at) + i]) << at << "+" << i;
        EXPECT_EQ(f.Tell(), at + int64_t(n));
    }
    f.Seek(10);
    // More than one buffer in a single call, starting away from the buffer's edge.
    Bytes big(200000);
    ASSERT_EQ(f.Read(big.data(), big.size()), big.size());
    EXPECT_TRUE(std::equal(big.begin(), big.end(), data.begin() + 10));
    f.Seek(299999);
    EXPECT_EQ(f.ReadByte(), data[299999]);
    // The end is reported as -1, which no byte value from 0 to 255 can equal.
    EXPECT_EQ(f.ReadByte(), -1);
}

}  // namespace
