// The sync search reads only what its chains touch; its answers must be those of the search
// over one whole block of 1,024,000 bytes (fewer at the end of the file). A plain copy of
// that block search is the reference here, run on streams built to put chains and their ends
// where the two could part: around the last candidate, against the end of the block and of
// the file, behind long runs of junk and FF bytes, and across the read buffer's edges.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/mp3_file.h"
#include "frame_writer.h"

namespace {

struct SyncAnswer {
    int found;
    int64_t posAfter;
    bool operator==(const SyncAnswer&) const = default;
};

std::ostream& operator<<(std::ostream& os, const SyncAnswer& a) {
    return os << "{found " << a.found << ", left at " << a.posAfter << "}";
}

// The block search as defined: read the block, try every candidate of its first half.
SyncAnswer BlockSearch(const Bytes& file, int64_t p0, int chain) {
    const size_t avail = p0 < int64_t(file.size()) ? file.size() - size_t(p0) : 0;
    const size_t n = std::min(CMp3File::kSyncBlock, avail);
    const Bytes block(file.begin() + long(std::min<size_t>(size_t(p0), file.size())),
                      file.begin() + long(std::min<size_t>(size_t(p0), file.size()) + n));
    auto word = [&](size_t pos) {
        uint8_t b[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < 4 && pos + k < n; ++k) b[k] = block[pos + k];
        return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    };
    for (size_t i = 0; i < n / 2; ++i) {
        size_t pos = i;
        int examined = 0;
        for (;;) {
            MpegHeader h;
            const int length = DecodeHeader(word(pos), h);
            pos += size_t(length);
            ++examined;
            if (pos + 4 >= n) return {-1, p0 + int64_t(n)};
            if (examined == chain || length == 0) break;
        }
        if (examined == chain) return {int(i), p0 + int64_t(i)};
    }
    return {-1, p0};
}

SyncAnswer Search(const Bytes& file, int64_t p0, int chain = 5) {
    CMp3File f;
    EXPECT_TRUE(f.OpenMemory(file.data(), file.size()));
    f.Seek(p0);
    const int found = f.FindSync(chain);
    return {found, f.Tell()};
}

// MPEG-1 Layer III at 44100 Hz: 417 bytes at 128 kbit/s.
FrameSpec Mpeg1(int bitrateIndex = 9) {
    FrameSpec s;
    s.bitrateIndex = bitrateIndex;
    return s;
}

// The longest frame there is: version bits 01, Layer I's 448 kbit/s at 8000 Hz, padded.
FrameSpec Longest() {
    FrameSpec s;
    s.version = Version::Reserved;
    s.layer = 1;
    s.bitrateIndex = 14;
    s.sampleRateIndex = 2;
    s.padding = true;
    return s;
}

void Place(Bytes& data, size_t at, const Bytes& part) {
    if (data.size() < at + part.size()) data.resize(at + part.size(), 0);
    std::memcpy(data.data() + at, part.data(), part.size());
}

TEST(SyncSearch, ChainsAroundTheLastCandidateOfTheBlock) {
    // A file longer than the block: the candidates end at 512,000 bytes from the start.
    const size_t half = CMp3File::kSyncBlock / 2;
    for (const int64_t p0 : {int64_t(0), int64_t(12345)}) {
        for (const long delta : {-3000L, -2L, -1L, 0L, 1L, 2L}) {
            Bytes data(size_t(p0) + CMp3File::kSyncBlock + 50000, 0x55);
            Place(data, size_t(p0 + long(half) + delta), Frames(Mpeg1(), 8));
            EXPECT_EQ(Search(data, p0), BlockSearch(data, p0, 5))
                << "chain at " << delta << " from the last candidate, search from " << p0;
        }
    }
}

TEST(SyncSearch, ChainsAgainstTheEndOfTheFile) {
    // Short files: the block is what is left of the file, and a chain must end four bytes
    // before it. Move the end across every place a chain of 417-byte frames can reach.
    const Bytes four = Frames(Mpeg1(), 4);
    const Bytes five = Frames(Mpeg1(), 5);
    for (const Bytes* stream : {&four, &five}) {
        for (size_t junk : {size_t(0), size_t(7), size_t(1000)}) {
            for (long extra = -420; extra <= 12; ++extra) {
                Bytes data(junk, 0xFF);  // FF bytes that never chain
                Append(data, *stream);
                const long size = long(data.size()) + extra;
                if (size < 0) continue;
                data.resize(size_t(size), 0xFF);
                EXPECT_EQ(Search(data, 0), BlockSearch(data, 0, 5))
                    << junk << " FF bytes, " << stream->size() << "-byte stream, end moved by "
                    << extra;
            }
        }
    }
}

TEST(SyncSearch, TheLastFewBytesOfAFile) {
    // Fewer than eight bytes left: candidates whose word would end past the data fail the
    // whole search and leave the position at the end, whatever the bytes hold.
    const Bytes header = Frame(Mpeg1());
    for (const uint8_t fill : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x7F)}) {
        for (size_t size = 0; size <= 16; ++size) {
            for (const bool withHeader : {false, true}) {
                Bytes data(size, fill);
                if (withHeader && size >= 4)
                    std::memcpy(data.data() + size / 2, header.data(),
                                std::min<size_t>(4, size - size / 2));
                for (int64_t p0 = 0; p0 <= int64_t(size) + 1; ++p0) {
                    EXPECT_EQ(Search(data, p0), BlockSearch(data, p0, 5))
                        << size << " bytes of " << int(fill) << (withHeader ? " and a header" : "")
                        << ", from " << p0;
                }
            }
        }
    }
}

TEST(SyncSearch, AResyncNearTheEndOfALargeFile) {
    // The block of a search that starts near the end of a file larger than it is cut by the
    // file's end, with the read buffer already holding earlier bytes.
    Bytes data = Frames(Mpeg1(), 3000);  // 1,251,000 bytes
    for (const size_t fromEnd : {size_t(417 * 5 + 3), size_t(417 * 5 + 4), size_t(417 * 5 + 5),
                                 size_t(417 * 6), size_t(100), size_t(4), size_t(0)}) {
        const int64_t p0 = int64_t(data.size() - fromEnd) + 1;  // just past a frame start
        CMp3File f;
        ASSERT_TRUE(f.OpenMemory(data.data(), data.size()));
        f.Seek(0);
        ASSERT_EQ(f.FindSync(5), 0);
        uint8_t b[4];
        f.Seek(p0 - 2000);
        f.Read(b, 4);  // the buffer now ends near or past p0
        f.Seek(p0);
        const int found = f.FindSync(5);
        EXPECT_EQ((SyncAnswer{found, f.Tell()}), BlockSearch(data, p0, 5))
            << "search from " << fromEnd << " bytes before the end";
    }
}

TEST(SyncSearch, LongChainsCrossTheReadBuffer) {
    // Chains of the longest frames (8065 bytes) starting all over the first 100 kB: every
    // chain crosses the 64 KiB read buffer's end somewhere, and the first frames are broken
    // so that the search has to come back to the candidates behind a long chain.
    const Bytes longest = Frame(Longest());
    ASSERT_EQ(longest.size(), 8065u);
    std::mt19937 rng(7);
    for (int trial = 0; trial < 12; ++trial) {
        Bytes data(200000, 0);
        for (uint8_t& b : data) b = uint8_t(rng() % 16 == 0 ? 0xFF : rng());
        const size_t start = rng() % 100000;
        // Three chained headers then junk: a chain that fails only at its fourth word.
        for (int k = 0; k < 3; ++k) Place(data, start + 8065 * size_t(k), longest);
        const size_t real = start + 1 + rng() % 60000;
        for (int k = 0; k < 6; ++k) Place(data, real + 8065 * size_t(k), longest);
        data.resize(200000);
        EXPECT_EQ(Search(data, 0), BlockSearch(data, 0, 5)) << "trial " << trial;
        const int64_t p0 = int64_t(rng() % 50000);
        EXPECT_EQ(Search(data, p0), BlockSearch(data, p0, 5))
            << "trial " << trial << " from " << p0;
    }
}

TEST(SyncSearch, RandomStreamsOfHeadersAndJunk) {
    // Pieces of every kind of frame, cut frames, FF runs, header-like words and plain junk,
    // searched from many places with chains of several lengths.
    std::mt19937 rng(2026);
    const FrameSpec specs[] = {Mpeg1(), Mpeg1(14), Longest(), [] {
                                   FrameSpec s;
                                   s.version = Version::Mpeg25;
                                   s.bitrateIndex = 1;
                                   s.sampleRateIndex = 2;
                                   return s;  // 72 bytes
                               }()};
    for (int trial = 0; trial < 300; ++trial) {
        Bytes data;
        const size_t target = trial % 10 == 0 ? 200000 + rng() % 100000 : rng() % 20000;
        while (data.size() < target) {
            switch (rng() % 6) {
                case 0:
                    Append(data, Frames(specs[rng() % 4], int(1 + rng() % 6)));
                    break;
                case 1: {
                    const Bytes f = Frame(specs[rng() % 4]);
                    data.insert(data.end(), f.begin(), f.begin() + long(rng() % f.size()));
                    break;
                }
                case 2:
                    data.insert(data.end(), 1 + rng() % 50, 0xFF);
                    break;
                case 3: {
                    const uint32_t w = 0xFFE00000u | (rng() & 0x1FFFFF);
                    for (int k = 3; k >= 0; --k) data.push_back(uint8_t(w >> (8 * k)));
                    break;
                }
                default:
                    for (size_t k = 1 + rng() % 300; k > 0; --k) data.push_back(uint8_t(rng()));
            }
        }
        for (int probe = 0; probe < 4; ++probe) {
            const int64_t p0 = data.empty() ? 0 : int64_t(rng() % (data.size() + 2));
            const int chain = probe == 0 ? 5 : int(1 + rng() % 6);
            EXPECT_EQ(Search(data, p0, chain), BlockSearch(data, p0, chain))
                << "trial " << trial << ", " << data.size() << " bytes, from " << p0 << ", chain "
                << chain;
        }
    }
}

}  // namespace
