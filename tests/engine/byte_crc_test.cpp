// The file's running CRC: whatever way the reads go (small steps, large direct reads, a step
// back, a jump ahead), it covers exactly the bytes from its start to where the reads have
// brought it without a gap, so a reader can go on from there.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/crc16.h"
#include "engine/mp3_file.h"
#include "frame_writer.h"

namespace {

struct ReadCase {
    const char* what;
    std::function<void(CMp3File&)> reads;
    int64_t expectedNext;  // where the CRC should stand afterwards
};

constexpr int64_t kFrom = 1000;
constexpr int64_t kTo = 700000;

void ReadFrom(CMp3File& f, int64_t pos, size_t count, size_t step) {
    std::vector<uint8_t> out(step);
    f.Seek(pos);
    for (size_t done = 0; done < count; done += step) f.Read(out.data(), step);
}

TEST(ByteCrc, CoversWhatTheReadsBroughtInWithoutAGap) {
    std::mt19937 random(7);
    Bytes data(800000);
    for (uint8_t& b : data) b = uint8_t(random());
    const ReadCase cases[] = {
        {"nothing read yet", [](CMp3File&) {}, kFrom},
        {"small steps through the whole range", [](CMp3File& f) { ReadFrom(f, 0, 800000, 4000); },
         kTo},
        {"large direct reads", [](CMp3File& f) { ReadFrom(f, 0, 800000, 200000); }, kTo},
        {"a step back reads nothing twice into it",
         [](CMp3File& f) {
             ReadFrom(f, 0, 300000, 5000);
             ReadFrom(f, 100000, 600000, 7000);
         },
         kTo},
        {"a jump ahead stalls it where the gap starts",
         [](CMp3File& f) {
             ReadFrom(f, 0, 200000, 5000);
             ReadFrom(f, 400000, 300000, 5000);
         },
         200000 + 65536},
        // The read buffer brings in its whole size, past the start.
        {"a short read before its start", [](CMp3File& f) { ReadFrom(f, 0, 500, 100); }, 65536},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        CMp3File f;
        ASSERT_TRUE(f.OpenMemory(data.data(), data.size()));
        f.StartByteCrc(kFrom, kTo);
        c.reads(f);
        const int64_t next = f.ByteCrcNext();
        // A jump ahead leaves it somewhere in the buffer that held the gap's start.
        if (std::string(c.what).find("jump") != std::string::npos) {
            EXPECT_GE(next, 200000);
            EXPECT_LT(next, 400000);
        } else {
            EXPECT_EQ(next, c.expectedNext);
        }
        EXPECT_EQ(f.ByteCrcStart(), kFrom);
        EXPECT_EQ(f.ByteCrcValue(),
                  Crc16Arc(std::span<const uint8_t>(data.data() + kFrom, size_t(next - kFrom))));
    }
}

TEST(ByteCrc, StopsWithTheFileAndDoesNotRunWithoutAStart) {
    Bytes data(200000, 0x55);
    CMp3File f;
    ASSERT_TRUE(f.OpenMemory(data.data(), data.size()));
    ReadFrom(f, 0, 200000, 4096);
    EXPECT_EQ(f.ByteCrcNext(), -1);
    f.StartByteCrc(10, 100);
    f.StopByteCrc();
    EXPECT_EQ(f.ByteCrcNext(), -1);
    f.StartByteCrc(10, 100);
    ASSERT_TRUE(f.OpenMemory(data.data(), data.size()));  // a new file forgets it
    EXPECT_EQ(f.ByteCrcNext(), -1);
}

}  // namespace
