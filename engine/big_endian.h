#pragma once
// Numbers kept most significant byte first, as MPEG headers, ID3v2 frames and the Xing header
// store them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The four bytes at `p`; the caller has made sure they are there.
constexpr uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The four bytes at `at` in `bytes`, or nothing when fewer than four are left there.
constexpr std::optional<uint32_t> BigEndian32At(std::span<const uint8_t> bytes, size_t at) {
    if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
    return BigEndian32(bytes.data() + at);
}
