#pragma once
// An RGB picture as a PNG file (8 bits a channel, no alpha), written so that the file takes its
// name only once it is whole.

#include <string>

#include "spectrum/rgb_picture.h"

// The PNG file's bytes; none when zlib cannot be loaded.
std::string EncodePng(const RgbPicture& picture);

// Writes the picture to `path` in place of any file there. 0, or the errno of the failure (the
// folder is then as it was); ELIBACC without zlib.
int WritePngFile(const std::string& path, const RgbPicture& picture);
