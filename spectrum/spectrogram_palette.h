#pragma once
// The colours of the spectrogram's levels: dark for quiet, light for loud, with a lightness that
// only grows from one end to the other, so that the picture still reads in grey on paper.

#include "spectrum/rgb_picture.h"

// The levels the palette spans; anything outside takes the nearer end.
inline constexpr double kPaletteLowDb = -120.0;
inline constexpr double kPaletteHighDb = 0.0;

Rgb PaletteColour(double db);
