// Four-byte big-endian reads: byte order, the top bit kept unsigned, and the bounded read that
// answers nothing when the four bytes are not all there.
#include "engine/big_endian.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

TEST(BigEndian, ReadsMostSignificantByteFirst) {
    const struct {
        std::array<uint8_t, 4> bytes;
        uint32_t value;
    } cases[] = {
        {{0x00, 0x00, 0x00, 0x00}, 0},           {{0x12, 0x34, 0x56, 0x78}, 0x12345678u},
        {{0xFF, 0xFB, 0x90, 0x64}, 0xFFFB9064u},  // an MPEG header: the top bit stays a value
        {{0x00, 0x00, 0x00, 0x01}, 1},           {{0x80, 0x00, 0x00, 0x00}, 0x80000000u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BigEndian32(c.bytes.data()), c.value) << std::hex << c.value;
        EXPECT_EQ(BigEndian32At(c.bytes, 0), c.value) << std::hex << c.value;
    }
    static_assert(BigEndian32At(std::array<uint8_t, 4>{1, 2, 3, 4}, 0) == 0x01020304u);
}

TEST(BigEndian, BoundedReadNeedsAllFourBytes) {
    const std::array<uint8_t, 6> bytes = {0xAA, 0x01, 0x02, 0x03, 0x04, 0xBB};
    const struct {
        size_t size;  // of the span read from
        size_t at;
        std::optional<uint32_t> value;
    } cases[] = {
        {6, 0, 0xAA010203u},           {6, 1, 0x01020304u},  {6, 2, 0x020304BBu},
        {6, 3, std::nullopt},          {6, 6, std::nullopt}, {6, 7, std::nullopt},
        {5, 1, 0x01020304u},           {4, 1, std::nullopt}, {0, 0, std::nullopt},
        {6, size_t(-2), std::nullopt},  // an offset whose sum with 4 would wrap around
    };
    for (const auto& c : cases)
        EXPECT_EQ(BigEndian32At(std::span<const uint8_t>(bytes.data(), c.size), c.at), c.value)
            << "size " << c.size << " at " << c.at;
}

}  // namespace
