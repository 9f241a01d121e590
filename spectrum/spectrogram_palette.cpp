/*
 * Turns a level in dB into a colour by looking it up in a table of 256 entries, which is
 * interpolated between the colour stops on the first call and only read afterwards.
 */
#include "spectrum/spectrogram_palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// From black through violet, red and orange to pale yellow: each stop lighter than the one
// before, so that the steps between them are too.
constexpr std::array<Rgb, 9> kStops{{{0, 0, 4},
                                     {31, 12, 72},
                                     {85, 15, 109},
                                     {136, 34, 106},
                                     {186, 54, 85},
                                     {227, 89, 51},
                                     {249, 142, 9},
                                     {248, 201, 50},
                                     {252, 255, 164}}};

constexpr int kEntries = 256;

std::array<Rgb, kEntries> MakeTable() {
    std::array<Rgb, kEntries> table{};
    for (int i = 0; i < kEntries; ++i) {
        const double at = static_cast<double>(i) * (kStops.size() - 1) / (kEntries - 1);
        // The cap matters at i = 255, where at is 8.0: lo stays 7 and t becomes 1, which gives the
        // last stop instead of reading past the array.
        const std::size_t lo = std::min(kStops.size() - 2, static_cast<std::size_t>(at));
        const double t = at - static_cast<double>(lo);
        auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
        };
        const Rgb& a = kStops[lo];
        const Rgb& b = kStops[lo + 1];
        table[static_cast<std::size_t>(i)] = {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
    }
    return table;
}

}  // namespace

Rgb PaletteColour(double db) {
    static const std::array<Rgb, kEntries> table = MakeTable();
    if (!(db > kPaletteLowDb)) return table.front();  // NaN too
    const double share = (db - kPaletteLowDb) / (kPaletteHighDb - kPaletteLowDb);
    // Rounds to the nearest entry: -60 dB is a share of 0.5, and 127.5 + 0.5 gives entry 128.
    // Levels a little above 0 dB stop at entry 255.
    const int i = std::min(kEntries - 1, static_cast<int>(share * (kEntries - 1) + 0.5));
    return table[static_cast<std::size_t>(i)];
}
