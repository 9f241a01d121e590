#pragma once
// Random-access bytes of one file (or of a memory block, for tests and fuzzing).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual int64_t Size() const = 0;
    // Copies up to n bytes from offset pos; returns the count copied (0 at or past the end).
    virtual size_t ReadAt(int64_t pos, void* out, size_t n) = 0;

    // Read advice, so a cold file comes in from the disk in few trips and no more of it than
    // the scan uses. Sources in memory ignore it.
    // The bytes [from, to) will be read soon.
    virtual void WillNeed(int64_t from, int64_t to) {
        (void)from;
        (void)to;
    }
    // The frame walk will read [from, to) next (an estimate that may grow as it goes).
    virtual void WalkWillRead(int64_t from, int64_t to) {
        (void)from;
        (void)to;
    }
    // The rest of the file will be read front to back.
    virtual void ReadsToTheEnd() {}
    // Whether the byte at pos is in memory already (asked without waiting), so that announcing
    // the reads around it would only cost calls.
    virtual bool InMemoryAt(int64_t pos) {
        (void)pos;
        return true;
    }
};

// Opens a regular file for reading; nullptr when it cannot be opened or is not a regular
// file (a FIFO or device must not block the scan). The system reads ahead only what the
// advice above announces, and the first bytes of the file, which a scan visits several times,
// are read once and kept: KeepHead(AnnounceReadsAhead(OpenUnkeptFileSource(path))).
std::unique_ptr<ByteSource> OpenFileSource(const std::string& path);
// The file alone: every read goes to the system, WalkWillRead does nothing.
std::unique_ptr<ByteSource> OpenUnkeptFileSource(const std::string& path);
// Announces what the frame walk will read (WalkWillRead), unless the walk's part of the file
// is in memory already.
std::unique_ptr<ByteSource> AnnounceReadsAhead(std::unique_ptr<ByteSource> inner);
// Reads the first kHeadBytes (engine/read_plan.h) of `inner` once and keeps them; advice goes
// through.
std::unique_ptr<ByteSource> KeepHead(std::unique_ptr<ByteSource> inner);
// The same for each of the ranges (which must not overlap), each read whole when first touched.
struct ReadRange;
std::unique_ptr<ByteSource> KeepRanges(std::unique_ptr<ByteSource> inner,
                                       const std::vector<ReadRange>& ranges);

// Whether the byte at pos of the open file is in the page cache (asked without waiting).
bool PageInMemory(int fd, int64_t pos);

// A view of caller-owned bytes that must outlive the source.
std::unique_ptr<ByteSource> MemorySource(const void* data, size_t size);
