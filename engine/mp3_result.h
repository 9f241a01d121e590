#pragma once
// The scan result of one file: a plain record without pointers, copied whole between threads.
// Clear it with `Mp3Result r{};` before the first scan.

#include <cstdint>
#include <type_traits>

// Copy of a Xing VBR header as found in the file: 116 bytes.
struct XingHeader {
    char magic[4];         // "Xing"
    int32_t flags;         // host order
    int32_t frameCount;    // host order
    uint8_t byteCount[4];  // as stored (big-endian)
    uint8_t toc[100];      // as stored
};

struct Mp3Result {
    char streamTag[256];      // zero-terminated UTF-8 encoder text found in the stream
    int32_t bitrateHist[16];  // frames per bitrate index (0 and 15 stay 0)
    int32_t longGranules;
    int32_t shortGranules;
    int32_t mixedGranules;
    int32_t modeExtCount[4];  // 0 neither mid/side nor intensity (other modes too), 1 intensity,
                              // 2 mid/side, 3 both
    int32_t frames;           // frames read, rejected ones included, the first frame not counted
    int32_t duration;         // seconds, truncated
    int64_t fileSize;         // bytes, tags included
    int32_t sampleRate;
    int32_t lsf;           // 0 MPEG-1, 1 MPEG-2 and MPEG-2.5
    int32_t channels;      // 1 or 2
    int32_t layer;         // 1, 2 or 3
    int32_t mode;          // first frame: 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    int32_t maxReservoir;  // largest main_data_begin, bytes
    int32_t syncErrors;
    int32_t padding;
    int32_t scfsi;
    int32_t scalefacScale;  // granules (per channel) with scalefac_scale set
    int32_t copyright;
    int32_t original;
    int32_t vbr;
    int32_t cueSheet;
    int32_t lastFrameWhole;
    int32_t allFramesRead;
    int32_t emphasis;
    int32_t avgBitrate;     // kbit/s, truncated
    uint8_t tailBytes[10];  // the last frame's bytes from 11 to 2 before its end
    int32_t xingFound;
    XingHeader xing;
};

static_assert(sizeof(XingHeader) == 116);
static_assert(std::is_trivially_copyable_v<Mp3Result>);
static_assert(std::is_standard_layout_v<Mp3Result>);
