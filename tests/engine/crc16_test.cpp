// The two CRC-16s: known check values, the fast ARC against its byte-by-byte rule at every
// length and split, and the frame CRC's span.

#include "engine/crc16.h"

#include <gtest/gtest.h>

#include <random>

#include "frame_writer.h"

namespace {

TEST(Crc16, CheckValues) {
    const Bytes digits = Text("123456789");
    EXPECT_EQ(Crc16Arc(digits), 0xBB3D);
    EXPECT_EQ(Crc16ArcBytewise(digits), 0xBB3D);
    EXPECT_EQ(Crc16Mpeg(digits), 0xAEE7);
    EXPECT_EQ(Crc16Arc({}), 0);
    EXPECT_EQ(Crc16Mpeg({}), 0xFFFF);
}

// The sixteen-byte steps and the 64-byte folds must agree with the plain rule whatever the
// length (folds from 64 bytes on, several rounds of them past 128), the alignment and the place
// where a run is split into pieces.
TEST(Crc16, FastArcAgreesWithTheBytewiseRule) {
    std::mt19937 random(15);
    Bytes data(1200);
    for (uint8_t& b : data) b = uint8_t(random());
    for (size_t start = 0; start < 17; ++start) {
        for (size_t length = 0; start + length <= data.size(); length += 7) {
            const std::span<const uint8_t> run(data.data() + start, length);
            const uint16_t plain = Crc16ArcBytewise(run);
            ASSERT_EQ(Crc16Arc(run), plain) << "start " << start << " length " << length;
            const size_t split = length / 3;
            ASSERT_EQ(Crc16Arc(run.subspan(split), Crc16Arc(run.first(split))), plain)
                << "split at " << split;
        }
    }
}

TEST(Crc16, Layer3FrameCrcCoversHeaderBytesTwoAndThreeAndTheSideInformation) {
    FrameSpec layout;
    layout.crc = true;
    Bytes frame = Frame(layout);
    const uint16_t crc = Layer3FrameCrc(frame.data(), 32);
    Bytes covered = {frame[2], frame[3]};
    covered.insert(covered.end(), frame.begin() + 6, frame.begin() + 38);
    EXPECT_EQ(crc, Crc16Mpeg(covered));
    frame[0] ^= 0x01;  // the sync bytes and the stored CRC are outside the span
    frame[4] ^= 0xFF;
    frame[38] ^= 0xFF;
    EXPECT_EQ(Layer3FrameCrc(frame.data(), 32), crc);
    frame[37] ^= 0x01;
    EXPECT_NE(Layer3FrameCrc(frame.data(), 32), crc);
}

}  // namespace
