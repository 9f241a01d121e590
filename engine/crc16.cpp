// CRC-16/ARC by sixteen tables (each step folds sixteen bytes with sixteen look-ups, no
// dependency between them but the CRC itself) and the MPEG frame CRC by one table.

#include "engine/crc16.h"

#include <array>

namespace {

using Table = std::array<uint16_t, 256>;
constexpr int kSlices = 16;

constexpr std::array<Table, kSlices> MakeArcTables() {
    std::array<Table, kSlices> t{};
    for (int i = 0; i < 256; ++i) {
        uint16_t c = uint16_t(i);
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? uint16_t((c >> 1) ^ 0xA001) : uint16_t(c >> 1);
        t[0][size_t(i)] = c;
    }
    // t[k][i]: the CRC of byte i followed by k zero bytes.
    for (int k = 1; k < kSlices; ++k) {
        for (int i = 0; i < 256; ++i) {
            const uint16_t prev = t[size_t(k - 1)][size_t(i)];
            t[size_t(k)][size_t(i)] = uint16_t((prev >> 8) ^ t[0][prev & 0xFF]);
        }
    }
    return t;
}

constexpr std::array<Table, kSlices> kArc = MakeArcTables();

constexpr Table MakeMpegTable() {
    Table t{};
    for (int i = 0; i < 256; ++i) {
        uint16_t c = uint16_t(i << 8);
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 0x8000) ? uint16_t((c << 1) ^ 0x8005) : uint16_t(c << 1);
        }
        t[size_t(i)] = c;
    }
    return t;
}

constexpr Table kMpeg = MakeMpegTable();

}  // namespace

uint16_t Crc16ArcBytewise(std::span<const uint8_t> bytes, uint16_t crc) {
    for (const uint8_t b : bytes) crc = uint16_t((crc >> 8) ^ kArc[0][(crc ^ b) & 0xFF]);
    return crc;
}

uint16_t Crc16Arc(std::span<const uint8_t> bytes, uint16_t crc) {
    const uint8_t* p = bytes.data();
    size_t n = bytes.size();
    while (n >= kSlices) {
        // The CRC enters through the first two bytes; each byte then lies k bytes before
        // the step's end and takes table k.
        const uint8_t b0 = uint8_t(p[0] ^ crc);
        const uint8_t b1 = uint8_t(p[1] ^ (crc >> 8));
        crc = uint16_t(kArc[15][b0] ^ kArc[14][b1] ^ kArc[13][p[2]] ^ kArc[12][p[3]] ^
                       kArc[11][p[4]] ^ kArc[10][p[5]] ^ kArc[9][p[6]] ^ kArc[8][p[7]] ^
                       kArc[7][p[8]] ^ kArc[6][p[9]] ^ kArc[5][p[10]] ^ kArc[4][p[11]] ^
                       kArc[3][p[12]] ^ kArc[2][p[13]] ^ kArc[1][p[14]] ^ kArc[0][p[15]]);
        p += kSlices;
        n -= kSlices;
    }
    return Crc16ArcBytewise(std::span<const uint8_t>(p, n), crc);
}

uint16_t Crc16Mpeg(std::span<const uint8_t> bytes, uint16_t crc) {
    for (const uint8_t b : bytes) crc = uint16_t((crc << 8) ^ kMpeg[((crc >> 8) ^ b) & 0xFF]);
    return crc;
}

uint16_t Layer3FrameCrc(const uint8_t* frame, size_t sideInfoBytes) {
    const uint16_t crc = Crc16Mpeg(std::span<const uint8_t>(frame + 2, 2));
    return Crc16Mpeg(std::span<const uint8_t>(frame + 6, sideInfoBytes), crc);
}
