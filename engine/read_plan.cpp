#include "engine/read_plan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "engine/byte_source.h"
#include "engine/mp3_file.h"

std::vector<ReadRange> PlannedReads(int64_t fileSize, int frameLimit) {
    if (fileSize <= 0) return {};
    auto clip = [fileSize](int64_t from, int64_t to) {
        return ReadRange{std::clamp<int64_t>(from, 0, fileSize),
                         std::clamp<int64_t>(to, 0, fileSize)};
    };
    const int64_t middle = fileSize / 2;
    // A full walk goes on with the system's own read-ahead (ReadsToTheEnd); announcing all of
    // a file that is already in memory costs more than it saves.
    const int64_t start = frameLimit == 0 ? kFullScanStart : kHeadBytes + kWalkReadAhead;
    return {clip(0, start), clip(middle, middle + int64_t(CMp3File::kReadBufferBytes)),
            clip(fileSize - CMp3File::kTailArea, fileSize)};
}

std::vector<ReadRange> RangesReadTwice(int64_t fileSize, int frameLimit) {
    if (fileSize <= kHeadBytes) return {};
    const int64_t tail = std::max(fileSize - CMp3File::kTailArea, kHeadBytes);
    std::vector<ReadRange> ranges;
    if (frameLimit != 0) {
        // Only the stream tag's fallback block is read before the last frame's search.
        return {{std::max(fileSize - int64_t(CMp3File::kEncoderBlock), kHeadBytes), fileSize}};
    }
    const int64_t middle = std::max(fileSize / 2, kHeadBytes);
    const int64_t middleEnd = std::min(middle + int64_t(CMp3File::kReadBufferBytes), tail);
    if (middleEnd > middle) ranges.push_back({middle, middleEnd});
    ranges.push_back({tail, fileSize});
    return ranges;
}

bool AnnounceScan(const std::string& path, int frameLimit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    bool announced = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        !PageInMemory(fd, AnnouncementProbe(int64_t(st.st_size)))) {
        const int64_t size = int64_t(st.st_size);
        // A full scan's file comes in whole: the scan before it keeps the disk busy meanwhile.
        const std::vector<ReadRange> ranges =
            frameLimit == 0 ? std::vector<ReadRange>{{0, size}} : PlannedReads(size, frameLimit);
        for (const ReadRange& r : ranges) {
            if (r.to > r.from)
                ::posix_fadvise(fd, off_t(r.from), off_t(r.to - r.from), POSIX_FADV_WILLNEED);
        }
        announced = true;
    }
    ::close(fd);
    return announced;
}
