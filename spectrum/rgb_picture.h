#pragma once
// A picture as plain RGB bytes, 3 a pixel, rows from the top: what the spectrogram is drawn
// into and what the PNG writer and the window take, so that both show the same pixels.

#include <cstdint>
#include <vector>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    RgbPicture() = default;
    RgbPicture(int w, int h, Rgb fill);
    Rgb At(int x, int y) const;
    // Pixels outside the picture are left alone.
    void Set(int x, int y, Rgb colour);
    void Fill(int x, int y, int w, int h, Rgb colour);
};
