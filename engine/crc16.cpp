// CRC-16/ARC by sixteen tables (each step folds sixteen bytes with sixteen look-ups, no
// dependency between them but the CRC itself) and the MPEG frame CRC by one table. On x86-64
// processors with carry-less multiplication, long runs of CRC-16/ARC fold sixty-four bytes at a
// time instead: the music CRC of a verified file runs over all of its audio.

#include "engine/crc16.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TAVLERO_CRC_CLMUL 1
#endif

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

namespace {

uint16_t Crc16ArcTables(std::span<const uint8_t> bytes, uint16_t crc) {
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

#ifdef TAVLERO_CRC_CLMUL

// CRC-16/ARC is the reflected CRC-32 whose polynomial is P(x)·x^16 (the 16-bit register never
// leaves the low half), and a polynomial congruent to the data modulo it has the same CRC. So
// 128-bit blocks can be folded forward by carry-less products with constants x^n mod P·x^16,
// leaving one block whose sixteen bytes, followed by the last bytes, the tables finish.
//
// In the reflected order bit 0 of a block is its highest power. A block at distance F bits from
// where it is moved to becomes lo·c(F + 63) ⊕ hi·c(F − 1), where c(n) is x^n mod P·x^16 with
// its bits reversed over 64: the product then lands exactly on the bits of the target block.
constexpr uint64_t kFoldPoly = 0x180050000ULL;  // P(x)·x^16, x^32 included

constexpr uint64_t FoldConstant(int power) {
    uint64_t r = 1;
    for (int i = 0; i < power; ++i) {
        r <<= 1;
        if (r & (1ULL << 32)) r ^= kFoldPoly;
    }
    uint64_t reversed = 0;
    for (int bit = 0; bit < 64; ++bit)
        if (r & (1ULL << bit)) reversed |= 1ULL << (63 - bit);
    return reversed;
}

// {low-half constant, high-half constant} for a move of 512 and of 128 bits.
constexpr uint64_t kFold512Lo = FoldConstant(512 + 63);
constexpr uint64_t kFold512Hi = FoldConstant(512 - 1);
constexpr uint64_t kFold128Lo = FoldConstant(128 + 63);
constexpr uint64_t kFold128Hi = FoldConstant(128 - 1);

__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i block, __m128i constants,
                                                           __m128i into) {
    const __m128i lo = _mm_clmulepi64_si128(block, constants, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(block, constants, 0x11);
    return _mm_xor_si128(into, _mm_xor_si128(lo, hi));
}

__attribute__((target("pclmul,sse2"))) uint16_t Crc16ArcFolded(const uint8_t* p, size_t n,
                                                               uint16_t crc) {
    // n >= 64. The register enters through the first two bytes, as in the tables' steps.
    const auto load = [](const uint8_t* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    };
    __m128i a0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(crc));
    __m128i a1 = load(p + 16);
    __m128i a2 = load(p + 32);
    __m128i a3 = load(p + 48);
    p += 64;
    n -= 64;
    const __m128i by512 =
        _mm_set_epi64x(static_cast<long long>(kFold512Hi), static_cast<long long>(kFold512Lo));
    while (n >= 64) {
        a0 = Fold(a0, by512, load(p));
        a1 = Fold(a1, by512, load(p + 16));
        a2 = Fold(a2, by512, load(p + 32));
        a3 = Fold(a3, by512, load(p + 48));
        p += 64;
        n -= 64;
    }
    const __m128i by128 =
        _mm_set_epi64x(static_cast<long long>(kFold128Hi), static_cast<long long>(kFold128Lo));
    __m128i acc = Fold(a0, by128, a1);
    acc = Fold(acc, by128, a2);
    acc = Fold(acc, by128, a3);
    while (n >= 16) {
        acc = Fold(acc, by128, load(p));
        p += 16;
        n -= 16;
    }
    uint8_t last[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last), acc);
    const uint16_t folded = Crc16ArcTables(std::span<const uint8_t>(last, sizeof last), 0);
    return Crc16ArcTables(std::span<const uint8_t>(p, n), folded);
}

bool HasCarrylessMultiply() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    return has;
}

#endif

}  // namespace

uint16_t Crc16Arc(std::span<const uint8_t> bytes, uint16_t crc) {
#ifdef TAVLERO_CRC_CLMUL
    if (bytes.size() >= 64 && HasCarrylessMultiply())
        return Crc16ArcFolded(bytes.data(), bytes.size(), crc);
#endif
    return Crc16ArcTables(bytes, crc);
}

uint16_t Crc16Mpeg(std::span<const uint8_t> bytes, uint16_t crc) {
    for (const uint8_t b : bytes) crc = uint16_t((crc << 8) ^ kMpeg[((crc >> 8) ^ b) & 0xFF]);
    return crc;
}

uint16_t Layer3FrameCrc(const uint8_t* frame, size_t sideInfoBytes) {
    const uint16_t crc = Crc16Mpeg(std::span<const uint8_t>(frame + 2, 2));
    return Crc16Mpeg(std::span<const uint8_t>(frame + 6, sideInfoBytes), crc);
}
