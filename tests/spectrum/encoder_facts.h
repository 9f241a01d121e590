#pragma once
// What the tests read of an MP3 file's own tag to set the expected cut-off: the LAME tag's
// low-pass, and the average bitrate from the file's size and the decoded length.

#include <string>

#include "spectrum/spectrum_analysis.h"

std::string SpectrumSetDir();

// The LAME tag's low-pass in Hz, 0 when the file has none or it says unknown.
int LameTagLowpassHz(const std::string& bytes);

// The expected cut-off for the file as the callers will compute it.
double ExpectedCutoffForFile(const std::string& path, const SpectrumAnalysis& analysis);
