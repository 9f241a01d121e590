#pragma once
// Walks made bytes as a file: the frame-walk tests' way into the engine.

#include <gtest/gtest.h>

#include <string>

#include "engine/integrity_scan.h"
#include "engine/mp3_file.h"
#include "engine/mp3_texts.h"
#include "frame_writer.h"

namespace tavlero_test {

// The record of a walk over `data` up to `limit` frames (-1: all); `rc` gets what the walk
// returned.
inline Mp3Result ScanBytes(const Bytes& data, int limit = -1, CMp3File::sink* sink = nullptr,
                           int* rc = nullptr) {
    CMp3File f;
    EXPECT_TRUE(f.OpenMemory(data.data(), data.size(), "memory.mp3"));
    Mp3Result r{};
    const int got = f.ProcessFrames(r, limit, sink);
    if (rc) *rc = got;
    return r;
}

// The integrity report of a walk over `data`, named `name`, up to `limit` frames (-1: all).
inline IntegrityReport ReportOf(const Bytes& data, const std::string& name = "memory.mp3",
                                int limit = -1) {
    CMp3File f;
    EXPECT_TRUE(f.OpenMemory(data.data(), data.size(), name));
    CIntegrityScan scan(f);
    Mp3Result r{};
    f.ProcessFrames(r, limit, nullptr);
    Mp3Texts t;
    MakeTexts(t, r, false);
    return scan.Finish(r, t, IntegrityOptions{});
}

inline FrameSpec Mpeg2(int bitrateIndex = 12) {
    FrameSpec s;
    s.version = Version::Mpeg2;
    s.bitrateIndex = bitrateIndex;
    return s;
}

}  // namespace tavlero_test
