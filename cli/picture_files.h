#pragma once
// Where --spectrogram DIR puts each file's picture. A picture is named after its file: the
// file's name with ".png" added. Files of the same name in different folders would overwrite
// one another, so those take their whole path as the scan names it instead, each '/' written
// "%2F"; a '%' in any name is written "%25", so that no two files share a picture.

#include <string>
#include <vector>

#include "cli/collect_files.h"

// The pictures' file names (no folder), in the order of the targets.
std::vector<std::string> SpectrogramFileNames(const std::vector<ScanTarget>& targets);

// Makes the folder (and those above it) when missing and checks that a file can be made in it.
// "" when it can take the pictures, else why not.
std::string PrepareSpectrogramFolder(const std::string& folder);
