/*
 * Pixels sit in one flat array, pixel (x, y) at byte (y * width + x) * 3. Set clips and Fill draws
 * through it; At checks nothing, so its caller must stay inside.
 */
#include "spectrum/rgb_picture.h"

#include <algorithm>

RgbPicture::RgbPicture(int w, int h, Rgb fill) : width(std::max(0, w)), height(std::max(0, h)) {
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = fill.r;
        rgb[i + 1] = fill.g;
        rgb[i + 2] = fill.b;
    }
}

Rgb RgbPicture::At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

void RgbPicture::Set(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    rgb[i] = colour.r;
    rgb[i + 1] = colour.g;
    rgb[i + 2] = colour.b;
}

// The rectangle is clipped before the loops: x = -1 with w = 3 draws columns 0 and 1, and one
// wholly outside draws nothing.
void RgbPicture::Fill(int x, int y, int w, int h, Rgb colour) {
    const int left = std::max(0, x), right = std::min(width, x + w);
    const int top = std::max(0, y), bottom = std::min(height, y + h);
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column) Set(column, row, colour);
}
