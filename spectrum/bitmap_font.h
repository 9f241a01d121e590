#pragma once
// A tiny built-in font for the picture's axis labels: digits, '-', '.', and the letters of
// "kHz" and "dB", 5 x 7 cells drawn as squares of a chosen size. Other characters are blanks.

#include <string_view>

#include "spectrum/rgb_picture.h"

inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 7;

// The width of `text` drawn at `scale` (one cell of space between characters).
int TextWidth(std::string_view text, int scale);
inline int TextHeight(int scale) { return kGlyphRows * scale; }
// Draws `text` with its top left corner at (x, y).
void DrawText(RgbPicture& picture, int x, int y, std::string_view text, int scale, Rgb colour);
