#pragma once
// Where a scan reads, known from the file's size and the frame limit alone: announced to the
// system when the file is opened (and, by a caller with a list of files, for the next file
// while this one is scanned), so a cold file comes in from the disk in a few trips.

#include <cstdint>
#include <string>
#include <vector>

struct ReadRange {
    int64_t from = 0;
    int64_t to = 0;  // one past the last byte
};

// The first bytes of a file, which a scan visits several times (the tag, the first frames,
// the VBR header, the stream tag), are read once and kept by the file source: 112 KiB, below
// the size from which the allocator maps memory of its own for each file.
inline constexpr int64_t kHeadBytes = 112 * 1024;
// The start of the frame walk announced with the head when the file is opened.
inline constexpr int64_t kWalkReadAhead = 256 * 1024;
// How much of its start a full scan announces.
inline constexpr int64_t kFullScanStart = 1024 * 1024;

// A scan of at most frameLimit frames (0: all) reads the head, the middle (the check that the
// file holds a stream), the tail (the last frame and the tags behind it) and the frames from
// the start on; a full scan reads everything. Ranges are clipped to the file and may overlap.
std::vector<ReadRange> PlannedReads(int64_t fileSize, int frameLimit);

// The ranges a scan visits more than once, to be kept between the visits (the head is kept by
// every file source): the stream tag's fallback block at the end (then the last frame's search
// reads it again), and for a full scan the middle's check and the whole tail, which the walk
// comes by again.
std::vector<ReadRange> RangesReadTwice(int64_t fileSize, int frameLimit);

// Where to ask whether a file is in memory already. Asking starts the system reading around
// the byte when it is not, so the questions ask where that does no harm:
// - the frame walk, at the first byte of the walk that the plan does not announce (an
//   announcement made for this file ahead of its scan does not answer for it), or in the
//   middle of a small file, which the plan covers whole;
// - the announcement ahead of the scan, inside the head, which it announces anyway; the scan
//   at the head's first byte, so a file announced ahead of it is not announced again.
inline int64_t InMemoryProbe(int64_t fileSize) {
    return fileSize / 2 < kHeadBytes + kWalkReadAhead ? fileSize / 2 : kHeadBytes + kWalkReadAhead;
}
inline int64_t AnnouncementProbe(int64_t fileSize) {
    return fileSize / 2 < kHeadBytes ? fileSize / 2 : kHeadBytes - 1;
}

// Announces the planned reads of the file at `path` (for a full scan the whole file) and
// returns at once; nothing is read here. A path that is not a regular file, or a file that is
// likely in memory already, is left alone. True when something was announced.
bool AnnounceScan(const std::string& path, int frameLimit);
