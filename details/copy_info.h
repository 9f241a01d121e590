#pragma once
// The plain-text report of one file that the details window puts on the clipboard:
// the file name, a bar chart of the frames per bitrate, eleven attribute lines, a signature.

#include <string>

#include "engine/mp3_result.h"

// "--[ " title " ]--[ " address " ]--".
std::string CopyInfoSignature(const std::string& versionTitle, const std::string& webAddress);

// One line of the bar chart (without its line end): the bitrate right-aligned to 3, 5 blanks,
// count * 40 / largest bars, blanks up to 45, the share of all frames right-aligned to 7.
std::string CopyInfoBitrateLine(int kbps, long long count, long long largest, long long frames);

// The whole report with "\r\n" line ends. Lengths count characters, so a name with accents
// gets an underline as long as it looks. The texts are made with the mono rule off.
std::string BuildCopyInfoText(const Mp3Result& result, const std::string& path,
                              const std::string& versionTitle, const std::string& webAddress);
