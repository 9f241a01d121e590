#pragma once
// The record of a whole file as the engine reads it, for the details tests to show.

#include <gtest/gtest.h>

#include <string>

#include "engine/mp3_file.h"
#include "engine/mp3_result.h"

inline Mp3Result ScanOf(const std::string& path) {
    CMp3File file;
    EXPECT_TRUE(file.Open(path));
    Mp3Result r{};
    file.ProcessFrames(r, -1, nullptr);
    return r;
}
